#pragma once
// The host's command language as far as plain commands go: words, flags,
// quoted strings, numbers and ';' between commands.
#include <string>
#include <vector>

namespace quilhost {

struct CommandWord {
  enum class Kind {
    Word,    // a bare word: a name, a path, a plug
    Flag,    // a dash and a letter, then anything: -q, -query, -attrType
    String,  // a quoted string, its escapes resolved
    Number   // an integer or a decimal number, signed or not
  };
  Kind kind = Kind::Word;
  std::string text;
  bool operator==(const CommandWord& other) const { return kind == other.kind && text == other.text; }
};

/// One command: its name and the words after it.
struct CommandCall {
  std::string name;
  std::vector<CommandWord> words;
  bool operator==(const CommandCall& other) const { return name == other.name && words == other.words; }
};

/// Splits a line into its commands, in order; empty commands (";;") are skipped. False, with
/// what is wrong and where, for a line the host would refuse or that is not a plain command.
bool parseCommandLine(const std::string& line, std::vector<CommandCall>& calls, std::string& error);

}  // namespace quilhost
