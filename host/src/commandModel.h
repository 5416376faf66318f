#pragma once
// The host side of commands: syntaxes, parsed arguments, selection items,
// registered commands, the current result and the undo queue.
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <maya/MArgList.h>
#include <maya/MObject.h>
#include <maya/MPlug.h>
#include <maya/MStatus.h>
#include <maya/MTypes.h>

#include <maya/MFnPlugin.h>
#include <maya/MPxCommand.h>

namespace quilhost_detail {

struct SyntaxFlag {
  std::string shortName;  // with its dash
  std::string longName;
  std::vector<int> types;  // MSyntax::MArgType of each argument
  bool multiUse = false;
  bool queryWithArgs = false;
  bool queryArgsOptional = false;
};

struct SyntaxData {
  std::vector<SyntaxFlag> flags;
  std::vector<int> args;  // plain argument types, in order
  int objectFormat = 1;   // MSyntax::kNone
  unsigned int minObjects = 0;
  unsigned int maxObjects = UINT_MAX;
  bool selectionDefault = false;
  bool query = false;
  bool edit = false;
  const SyntaxFlag* find(const std::string& name) const;
};

/// One item of a selection list: a node, a DAG node with a component, or a plug.
struct SelectionItem {
  MObject node;
  MObject component;
  bool isPlug = false;
  MPlug plug;
};

struct FlagUse {
  size_t flag = 0;  // index in the syntax's flags
  std::vector<ArgWord> args;
  unsigned int position = 0;  // index of the flag among the call's words
};

/// A call's words read against a syntax.
struct ParsedArgs {
  SyntaxData syntax;
  bool query = false;
  bool edit = false;
  std::vector<FlagUse> uses;
  std::vector<ArgWord> commandArgs;
  std::vector<ArgWord> objects;
  // The objects as items: those named, or the active selection when none are and the syntax says so.
  std::vector<SelectionItem> objectItems;
  const FlagUse* firstUse(const std::string& name) const;
};

/// Reads words against a syntax; false with the message the host shows.
bool parseArguments(const SyntaxData& syntax, const std::vector<ArgWord>& words, ParsedArgs& out, std::string& error);

/// The items a name matches: a node, a DAG path ("|t|s", "t", "s") or a plug ("node.attr[2]").
bool matchName(const std::string& name, std::vector<SelectionItem>& out);

/// Reads a word as a number of the syntax's kinds.
bool wordAsInt(const ArgWord& word, int& value);
bool wordAsDouble(const ArgWord& word, double& value);
bool wordAsBool(const ArgWord& word, bool& value);

struct CommandType {
  std::string name;
  MCreatorFunction creator = nullptr;
  MCreateSyntaxFunction syntax = nullptr;
  const void* module = nullptr;
};

/// The result of the last command: nothing, or numbers or strings, one or a list.
struct CommandResult {
  enum class Kind { None, Int, Double, String };
  Kind kind = Kind::None;
  bool array = false;
  std::vector<int> ints;
  std::vector<double> doubles;
  std::vector<std::string> strings;
  void clear() { *this = CommandResult(); }
};

/// Runs one command line as MGlobal::executeCommand does (the line already recorded).
MStatus runCommandLine(const std::string& line, bool undoEnabled);

}  // namespace quilhost_detail
