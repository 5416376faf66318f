// Reading a command's words against its syntax, as the host does before doIt
// and as MArgParser does inside it.
#include <maya/MSyntax.h>
#include <quilhost/hostAccess.h>

#include <cerrno>
#include <cstdlib>

#include "host/src/commandModel.h"
#include "host/src/hostState.h"

namespace quilhost_detail {

namespace {
// The letter after the dash is what tells a flag from a negative number: "-5" and "-.5" are
// arguments. A quoted word is an argument even when it reads "-name".
bool isFlagWord(const ArgWord& w) {
  return !w.quoted && w.text.size() > 1 && w.text[0] == '-' &&
         ((w.text[1] >= 'a' && w.text[1] <= 'z') || (w.text[1] >= 'A' && w.text[1] <= 'Z'));
}

bool isQueryFlag(const std::string& t) { return t == "-q" || t == "-query"; }
bool isEditFlag(const std::string& t) { return t == "-e" || t == "-edit"; }

const char* typeName(int type) {
  switch (type) {
    case MSyntax::kBoolean: return "boolean";
    case MSyntax::kLong: return "int";
    case MSyntax::kDouble: return "double";
    case MSyntax::kString: return "string";
    case MSyntax::kUnsigned: return "unsigned int";
    case MSyntax::kDistance: return "distance";
    case MSyntax::kAngle: return "angle";
    case MSyntax::kTime: return "time";
    case MSyntax::kSelectionItem: return "object";
    default: return "unknown";
  }
}

// Only tests the word; the converted value is dropped and the word is stored as text. Unsigned
// values go through int, so they range from 0 to INT_MAX. Strings and selection items accept any
// text here, without looking up the object.
bool fitsType(const ArgWord& w, int type) {
  int i = 0;
  double d = 0;
  bool b = false;
  switch (type) {
    case MSyntax::kBoolean: return wordAsBool(w, b);
    case MSyntax::kLong: return wordAsInt(w, i);
    case MSyntax::kUnsigned: return wordAsInt(w, i) && i >= 0;
    case MSyntax::kDouble:
    case MSyntax::kDistance:
    case MSyntax::kAngle:
    case MSyntax::kTime: return wordAsDouble(w, d);
    default: return true;
  }
}

std::string quoted(const std::string& text) { return "'" + text + "'"; }

// Reads the arguments of the flag at words[i]; i ends at its last argument.
bool readFlag(const ParsedArgs& parsed, const std::vector<ArgWord>& words, size_t& i, FlagUse& use,
              std::string& error) {
  const SyntaxFlag& flag = parsed.syntax.flags[use.flag];
  // In query mode a flag normally only names what is asked for, so it consumes no words: in "-q -n
  // foo", foo stays a plain word unless -n was marked as taking query arguments.
  const size_t wanted = parsed.query && !flag.queryWithArgs ? 0 : flag.types.size();
  for (size_t k = 0; k < wanted; ++k) {
    // A flag word ends the arguments, so a string argument that looks like a flag has to be
    // quoted.
    const bool present = i + 1 < words.size() && !isFlagWord(words[i + 1]);
    // With optional query arguments any number up to the full count will do, and those already
    // read are kept.
    if (!present && parsed.query && flag.queryArgsOptional) break;
    if (!present) {
      error = "Flag " + words[use.position].text + " needs " + std::to_string(wanted) + " argument(s), it has " +
              std::to_string(k);
      return false;
    }
    // Advancing before reading leaves i on the last word consumed; the loop in readFlags then
    // steps past it.
    const ArgWord& w = words[++i];
    if (!fitsType(w, flag.types[k])) {
      error = "Invalid argument " + std::to_string(k + 1) + " of flag " + words[use.position].text + ", " +
              quoted(w.text) + ": expected " + typeName(flag.types[k]);
      return false;
    }
    use.args.push_back(w);
  }
  return true;
}

bool readFlags(const std::vector<ArgWord>& words, ParsedArgs& out, std::vector<ArgWord>& rest, std::string& error) {
  const SyntaxData& syntax = out.syntax;
  // The mode is settled in a pass of its own because readFlag depends on it and the query flag may
  // come last, as in "-n -q".
  for (const ArgWord& w : words) {
    if (isFlagWord(w) && isQueryFlag(w.text) && syntax.query) out.query = true;
    if (isFlagWord(w) && isEditFlag(w.text) && syntax.edit) out.edit = true;
  }
  if (out.query && out.edit) {
    error = "Query and edit cannot be used together";
    return false;
  }
  for (size_t i = 0; i < words.size(); ++i) {
    const ArgWord& w = words[i];
    if (!isFlagWord(w)) {
      // Words no flag consumed keep their order; parseArguments decides whether they are arguments
      // or objects.
      rest.push_back(w);
      continue;
    }
    // When the syntax does not enable the mode, the word falls through to the lookup. addFlag
    // refuses these names, so it ends as an invalid flag.
    if ((isQueryFlag(w.text) && syntax.query) || (isEditFlag(w.text) && syntax.edit)) continue;
    const SyntaxFlag* flag = syntax.find(w.text);
    if (!flag) {
      error = "Invalid flag: " + w.text;
      return false;
    }
    FlagUse use;
    // Kept as an index because ParsedArgs holds its own copy of the syntax: a pointer would still
    // refer to the old flags after a copy.
    use.flag = static_cast<size_t>(flag - syntax.flags.data());
    use.position = static_cast<unsigned int>(i);
    // Looking up by the short name catches both spellings, so "-n a -name b" counts as two uses of
    // one flag.
    if (!flag->multiUse && out.firstUse(flag->shortName)) {
      error = "Flag " + w.text + " can be used only once";
      return false;
    }
    if (!readFlag(out, words, i, use, error)) return false;
    out.uses.push_back(std::move(use));
  }
  return true;
}

bool readCommandArgs(ParsedArgs& out, std::string& error) {
  const auto& types = out.syntax.args;
  // The count must match exactly; plain arguments have no optional form.
  if (out.commandArgs.size() != types.size()) {
    error = "Wrong number of arguments: expected " + std::to_string(types.size()) + ", given " +
            std::to_string(out.commandArgs.size());
    return false;
  }
  for (size_t k = 0; k < types.size(); ++k) {
    if (!fitsType(out.commandArgs[k], types[k])) {
      error = "Invalid argument " + std::to_string(k + 1) + ", " + quoted(out.commandArgs[k].text) + ": expected " +
              typeName(types[k]);
      return false;
    }
  }
  return true;
}

bool readObjects(ParsedArgs& out, std::string& error) {
  const SyntaxData& syntax = out.syntax;
  // For string objects the limits apply to the words as given. For a selection list they apply to
  // the items in objectItems instead, which is why count is taken again below.
  size_t count = out.objects.size();
  if (syntax.objectFormat == MSyntax::kSelectionList) {
    for (const ArgWord& w : out.objects) {
      if (!matchName(w.text, out.objectItems)) {
        error = "No object matches name: " + w.text;
        return false;
      }
    }
    // The selection stands in only when no object was named, and it has to meet the same limits.
    if (out.objects.empty() && syntax.selectionDefault) out.objectItems = hostState().activeSelection;
    count = out.objectItems.size();
  }
  if (count < syntax.minObjects) {
    error = "The command needs at least " + std::to_string(syntax.minObjects) + " object(s), it was given " +
            std::to_string(count);
    return false;
  }
  if (count > syntax.maxObjects) {
    error = "The command takes at most " + std::to_string(syntax.maxObjects) + " object(s), it was given " +
            std::to_string(count);
    return false;
  }
  return true;
}

}  // namespace

// Accepts a decimal integer that fills the word: an empty word and "12abc" fail. On failure value
// is left as it was.
bool wordAsInt(const ArgWord& word, int& value) {
  const char* text = word.text.c_str();
  char* end = nullptr;
  // strtol sets errno on overflow but does not reset it on success, so an old ERANGE would make a
  // good number fail.
  errno = 0;
  const long v = std::strtol(text, &end, 10);
  // The INT_MIN and INT_MAX tests matter where long is wider than int: "2147483648" then fits long
  // but is refused here.
  if (end == text || *end != '\0' || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
  value = static_cast<int>(v);
  return true;
}

// The whole word must be consumed, so "1e3" reads as 1000 and "2cm" fails with value untouched.
bool wordAsDouble(const ArgWord& word, double& value) {
  const char* text = word.text.c_str();
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  if (end == text || *end != '\0') return false;
  value = v;
  return true;
}

// The names match in lower case only. Other words must be integers, with nonzero as true: "2" is
// true, "0" is false and "1.0" is refused.
bool wordAsBool(const ArgWord& word, bool& value) {
  const std::string& t = word.text;
  if (t == "true" || t == "on" || t == "yes") {
    value = true;
    return true;
  }
  if (t == "false" || t == "off" || t == "no") {
    value = false;
    return true;
  }
  int i = 0;
  if (!wordAsInt(word, i)) return false;
  value = i != 0;
  return true;
}

// Accepts either spelling whichever one the call used; uses are in call order, so the earliest is
// returned. The pointer is good until uses changes.
const FlagUse* ParsedArgs::firstUse(const std::string& name) const {
  for (const FlagUse& u : uses) {
    if (syntax.flags[u.flag].shortName == name || syntax.flags[u.flag].longName == name) return &u;
  }
  return nullptr;
}

bool parseArguments(const SyntaxData& syntax, const std::vector<ArgWord>& words, ParsedArgs& out, std::string& error) {
  // The output is reset before syntax is read, so syntax must not refer to out.syntax. After a
  // failure out holds whatever was read up to that point.
  out = ParsedArgs();
  out.syntax = syntax;
  std::vector<ArgWord> rest;
  if (!readFlags(words, out, rest, error)) return false;
  // Plain arguments and objects exclude each other: a syntax with objects takes every other word as one.
  const bool objects = syntax.objectFormat == MSyntax::kStringObjects || syntax.objectFormat == MSyntax::kSelectionList;
  (objects ? out.objects : out.commandArgs) = std::move(rest);
  return objects ? readObjects(out, error) : readCommandArgs(out, error);
}

}  // namespace quilhost_detail
