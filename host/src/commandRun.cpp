// Running a command line: the commands a module registered, and the few the
// host itself provides here.
#include <maya/MArgList.h>
#include <maya/MGlobal.h>
#include <maya/MPxCommand.h>
#include <maya/MSyntax.h>
#include <quilhost/commandLine.h>
#include <quilhost/hostAccess.h>

#include <map>

#include "host/src/commandInstance.h"
#include "host/src/hostState.h"

using quilhost::CommandCall;
using quilhost::CommandWord;
using quilhost::HostAccess;

namespace quilhost_detail {

namespace {
void showError(const std::string& text) { MGlobal::displayError(MString(text.c_str())); }

// The quoted mark is carried along so that the argument reader can tell the string "-n" from the
// flag -n.
std::vector<ArgWord> argWords(const CommandCall& call) {
  std::vector<ArgWord> words;
  for (const CommandWord& w : call.words) words.push_back({w.text, w.kind == CommandWord::Kind::String});
  return words;
}

// Keeps an undoable command for undo; what was undone before it can no longer be redone.
void keepForUndo(std::unique_ptr<MPxCommand> command) {
  auto& host = hostState();
  // undoNext splits the queue into commands done and commands undone. With 5 entries and undoNext
  // at 3, the last 2 are dropped, the new one makes 4, and undoNext becomes 4.
  host.undoQueue.resize(host.undoNext);
  host.undoQueue.push_back(std::move(command));
  host.undoNext = host.undoQueue.size();
}

MStatus runRegistered(const CommandType& type, const CommandCall& call, bool undoEnabled) {
  // The unique_ptr deletes the command on every return below unless it is moved into the undo
  // queue.
  std::unique_ptr<MPxCommand> command(static_cast<MPxCommand*>(type.creator()));
  if (!command) {
    showError("The creator of " + type.name + " made no command");
    return MStatus::kFailure;
  }
  auto* instance = new CommandInstance;
  // Attached before doIt runs, so that the command's own data is in place by then.
  HostAccess::commandData(*command) = instance;
  // A command registered without a syntax function keeps the default syntax, and its words reach
  // doIt unchecked.
  if (type.syntax) instance->syntax = type.syntax();
  command->setCommandString(MString(type.name.c_str()));
  MArgList args;
  HostAccess::words(args) = argWords(call);
  // The host refuses a call its syntax does not allow before the command sees it.
  if (type.syntax) {
    ParsedArgs parsed;
    std::string error;
    // The parse serves only as a check: parsed is thrown away and doIt receives the raw words.
    if (!parseArguments(HostAccess::syntax(instance->syntax), HostAccess::words(args), parsed, error)) {
      showError(type.name + ": " + error);
      return MStatus::kFailure;
    }
  }
  MStatus s = command->doIt(args);
  // A command that failed is not kept for undo and goes away here.
  if (!s) return s;
  // isUndoable is asked after doIt, so its answer can depend on what the call did. With undo
  // disabled the command is destroyed on return.
  if (undoEnabled && command->isUndoable()) keepForUndo(std::move(command));
  return MStatus::kSuccess;
}

bool isOneOf(const CommandWord& w, std::initializer_list<const char*> names) {
  // A quoted word has the String kind, so "-q" in quotes is treated as a name and not as a flag.
  if (w.kind != CommandWord::Kind::Flag) return false;
  for (const char* n : names) {
    if (w.text == n) return true;
  }
  return false;
}

// Reads all the words before loading anything, so -quiet applies to every name wherever it stands
// and a bad flag loads nothing.
MStatus loadPlugin(const CommandCall& call) {
  bool quiet = false;
  std::vector<std::string> names;
  for (const CommandWord& w : call.words) {
    if (isOneOf(w, {"-quiet", "-qt"})) {
      quiet = true;
    } else if (w.kind == CommandWord::Kind::Flag) {
      showError("loadPlugin: Invalid flag: " + w.text);
      return MStatus::kFailure;
    } else {
      names.push_back(w.text);
    }
  }
  if (names.empty() || !hostState().loadPlugin) {
    showError("loadPlugin: no plug-in named");
    return MStatus::kFailure;
  }
  std::vector<std::string> loaded;
  for (const std::string& name : names) {
    std::string internal, error;
    // Plug-ins load in the order named and the first failure ends the command; no result is set
    // then, even if earlier names loaded.
    if (!hostState().loadPlugin(name, quiet, internal, error)) {
      showError("loadPlugin: " + error);
      return MStatus::kFailure;
    }
    loaded.push_back(internal);
  }
  hostState().result.clear();
  hostState().result.kind = CommandResult::Kind::String;
  // The result is a list even for one plug-in, so it has to be read as a string array; reading it
  // as a single string fails.
  hostState().result.array = true;
  hostState().result.strings = loaded;
  return MStatus::kSuccess;
}

MStatus pluginInfo(const CommandCall& call) {
  bool query = false, loaded = false;
  std::vector<std::string> names;
  for (const CommandWord& w : call.words) {
    if (isOneOf(w, {"-query", "-q"})) {
      query = true;
    } else if (isOneOf(w, {"-loaded", "-l"})) {
      loaded = true;
    } else if (w.kind == CommandWord::Kind::Flag) {
      showError("pluginInfo: Invalid flag: " + w.text);
      return MStatus::kFailure;
    } else {
      names.push_back(w.text);
    }
  }
  // Both flags and exactly one name are required, in any order.
  if (!query || !loaded || names.size() != 1) {
    showError("pluginInfo: this host answers only pluginInfo -query -loaded NAME");
    return MStatus::kFailure;
  }
  // Answers 0 when no pluginLoaded callback is set, the same as for a plug-in that is not loaded.
  const bool is = hostState().pluginLoaded && hostState().pluginLoaded(names[0]);
  hostState().result.clear();
  hostState().result.kind = CommandResult::Kind::Int;
  // array stays false after the clear, so the answer reads as a single int.
  hostState().result.ints = {is ? 1 : 0};
  return MStatus::kSuccess;
}

MStatus select(const CommandCall& call) {
  bool add = false, clear = false;
  // Matches are gathered here first, so a bad flag or an unknown name leaves the active selection
  // unchanged.
  std::vector<SelectionItem> items;
  for (const CommandWord& w : call.words) {
    if (isOneOf(w, {"-clear", "-cl"})) {
      clear = true;
    } else if (isOneOf(w, {"-add"})) {
      add = true;
    } else if (isOneOf(w, {"-replace", "-r"})) {
      // -add and -replace set the same switch, so the later of the two decides.
      add = false;
    } else if (w.kind == CommandWord::Kind::Flag) {
      showError("select: Invalid flag: " + w.text);
      return MStatus::kFailure;
    } else if (!matchName(w.text, items)) {
      showError("select: No object matches name: " + w.text);
      return MStatus::kFailure;
    }
  }
  auto& active = hostState().activeSelection;
  // Replacing is the default: select with no words at all empties the selection.
  if (clear || !add) active.clear();
  active.insert(active.end(), items.begin(), items.end());
  return MStatus::kSuccess;
}

// The node's own commands that only the host's interface acts on: recorded, nothing more.
MStatus recordedOnly(const CommandCall&) { return MStatus::kSuccess; }

using BuiltIn = MStatus (*)(const CommandCall&);
const std::map<std::string, BuiltIn>& builtIns() {
  // Built on the first call and shared after that. A new built-in needs the BuiltIn signature and
  // an entry here; runCommandLine finds it by name.
  static const std::map<std::string, BuiltIn> table{{"loadPlugin", loadPlugin},
                                                    {"pluginInfo", pluginInfo},
                                                    {"select", select},
                                                    {"makePaintable", recordedOnly},
                                                    {"progressWindow", recordedOnly}};
  return table;
}

}  // namespace

// Runs the line's commands in order. An empty line succeeds without running anything and leaves
// the previous result in place.
MStatus runCommandLine(const std::string& line, bool undoEnabled) {
  std::vector<CommandCall> calls;
  std::string error;
  if (!quilhost::parseCommandLine(line, calls, error)) {
    showError("Syntax error: " + error);
    return MStatus::kFailure;
  }
  for (const CommandCall& call : calls) {
    // Cleared before each command, so after "a; b" the result is that of b alone, and a command
    // that sets none leaves it empty.
    hostState().result.clear();
    MStatus s;
    // Registered commands are looked up first, so a module's command hides a built-in of the same
    // name.
    if (const CommandType* type = hostState().command(call.name)) {
      s = runRegistered(*type, call, undoEnabled);
    } else if (auto it = builtIns().find(call.name); it != builtIns().end()) {
      s = it->second(call);
    } else {
      showError("Cannot find procedure \"" + call.name + "\".");
      s = MStatus::kFailure;
    }
    // The host stops at the first command that fails.
    if (!s) return s;
  }
  return MStatus::kSuccess;
}

}  // namespace quilhost_detail
