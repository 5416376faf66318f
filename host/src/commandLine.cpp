/*
 * Splits a line of plain commands into calls, each with a name and typed words. readCommands walks
 * the line once, gathering words and their start columns, and passes them to finish at each
 * semicolon and at the end of the line. Quoted strings go through readString, which resolves
 * escapes; bare words go through classify, which sorts them into numbers, flags and other words.
 * The first error stops the reading, and its message gives a column counted from 1.
 */
#include <quilhost/commandLine.h>

#include <cctype>
#include <cstring>

namespace quilhost {

namespace {
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Characters of the language beyond plain commands: expressions, blocks, back-quoted calls, variables.
bool isUnsupported(char c) { return std::strchr("`(){}$=<>!&',+\\", c) != nullptr; }

// Takes an optional sign, digits with an optional point, and an optional exponent. Digits on both
// sides of the point are counted together, so "5." and ".5" pass while "." and "-" do not.
bool isNumber(const std::string& w) {
  size_t i = 0;
  if (i < w.size() && (w[i] == '-' || w[i] == '+')) ++i;
  size_t digits = 0;
  while (i < w.size() && std::isdigit(static_cast<unsigned char>(w[i]))) ++i, ++digits;
  if (i < w.size() && w[i] == '.') {
    ++i;
    while (i < w.size() && std::isdigit(static_cast<unsigned char>(w[i]))) ++i, ++digits;
  }
  if (digits == 0) return false;
  if (i < w.size() && (w[i] == 'e' || w[i] == 'E')) {
    ++i;
    if (i < w.size() && (w[i] == '-' || w[i] == '+')) ++i;
    size_t exponent = 0;
    while (i < w.size() && std::isdigit(static_cast<unsigned char>(w[i]))) ++i, ++exponent;
    // An exponent mark needs at least one digit after it: "1e" is not a number.
    if (exponent == 0) return false;
  }
  return i == w.size();
}

bool isName(const std::string& w) {
  // The empty test comes first because w[0] is read next. The casts are needed as isalpha and
  // isalnum are undefined for negative char values.
  if (w.empty() || !(std::isalpha(static_cast<unsigned char>(w[0])) || w[0] == '_')) return false;
  for (char c : w) {
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  }
  return true;
}

CommandWord classify(std::string text) {
  CommandWord word;
  // Text that is neither number nor flag keeps the default kind; finish relies on that being Word
  // for command names.
  if (isNumber(text)) {
    word.kind = CommandWord::Kind::Number;
  } else if (text.size() > 1 && text[0] == '-' && std::isalpha(static_cast<unsigned char>(text[1]))) {
    word.kind = CommandWord::Kind::Flag;
  }
  word.text = std::move(text);
  return word;
}

std::string at(size_t column) { return " at column " + std::to_string(column + 1); }

// Reads the quoted string that starts at line[i]; i ends past the closing quote.
bool readString(const std::string& line, size_t& i, std::string& out, std::string& error) {
  // The opening quote's position is kept for the message about an unclosed string, as i moves on.
  const size_t start = i++;
  for (; i < line.size(); ++i) {
    const char c = line[i];
    if (c == '"') {
      ++i;
      return true;
    }
    if (c != '\\') {
      out += c;
      continue;
    }
    // A backslash that ends the line has nothing to escape, so the string is reported as not
    // closed.
    if (++i == line.size()) break;
    switch (line[i]) {
      case '"': out += '"'; break;
      case '\\': out += '\\'; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      // i is on the escaped character, so i - 1 points at the backslash.
      default: error = std::string("unknown escape \\") + line[i] + " in a string" + at(i - 1); return false;
    }
  }
  error = "the string opened" + at(start) + " is not closed";
  return false;
}

// Adds a command from its words; the first must be the command's name.
bool finish(std::vector<CommandWord>& words, std::vector<size_t>& columns, std::vector<CommandCall>& calls,
            std::string& error) {
  // Empty commands are skipped, so ";;" and a trailing semicolon are accepted.
  if (words.empty()) return true;
  // The kind is tested as well as the spelling: a quoted "select" is a String and cannot name a
  // command.
  if (words[0].kind != CommandWord::Kind::Word || !isName(words[0].text)) {
    error = "a command starts with its name, not " + words[0].text + at(columns[0]);
    return false;
  }
  CommandCall call;
  call.name = words[0].text;
  call.words.assign(words.begin() + 1, words.end());
  calls.push_back(std::move(call));
  // Both lists are emptied together, since columns[k] must stay the start of words[k].
  words.clear();
  columns.clear();
  return true;
}

}  // namespace

namespace {
bool readCommands(const std::string& line, std::vector<CommandCall>& calls, std::string& error) {
  std::vector<CommandWord> words;
  std::vector<size_t> columns;
  size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (isSpace(c)) {
      ++i;
    } else if (c == ';') {
      if (!finish(words, columns, calls, error)) return false;
      ++i;
    } else if (c == '"') {
      columns.push_back(i);
      std::string text;
      if (!readString(line, i, text, error)) return false;
      // A string must be followed by a space, a semicolon or the end of the line, so "a"b is
      // refused rather than read as two words.
      if (i < line.size() && !isSpace(line[i]) && line[i] != ';') {
        error = std::string("'") + line[i] + "' right after a string" + at(i);
        return false;
      }
      words.push_back({CommandWord::Kind::String, std::move(text)});
    } else if (isUnsupported(c)) {
      error = std::string("'") + c + "'" + at(i) + " is beyond the plain commands this host runs";
      return false;
    } else {
      // The branches above have ruled out every character that stops the scan, so the word has at
      // least one character and the outer loop moves forward.
      const size_t start = i;
      while (i < line.size() && !isSpace(line[i]) && line[i] != ';' && line[i] != '"' && !isUnsupported(line[i])) ++i;
      if (i < line.size() && line[i] == '"') {
        error = "a quote inside a word" + at(i);
        return false;
      }
      columns.push_back(start);
      words.push_back(classify(line.substr(start, i - start)));
    }
  }
  return finish(words, columns, calls, error);
}
}  // namespace

bool parseCommandLine(const std::string& line, std::vector<CommandCall>& calls, std::string& error) {
  calls.clear();
  // The host reads the whole line before it runs any of it: a refused line runs nothing.
  if (readCommands(line, calls, error)) return true;
  // Commands before the error were already added to calls, so they are removed here.
  calls.clear();
  return false;
}

}  // namespace quilhost
