#include "common/stagedName.h"

#include <climits>

#include <unistd.h>

namespace quil::common {

namespace {

// A directory entry holds at most this many bytes; the pid takes at most 10 digits, the random part 6.
// Host names hold no '@' (see isHostCharacter), so the one before the host tells where the name ends.
constexpr std::size_t kLongestEntry = 255;
constexpr std::size_t kFixedLength = 1 + 1 + 1 + 10 + 1 + 6 + 12;
constexpr std::size_t kLongestHost = 64;

bool isHostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
}

}  // namespace

std::string stagedHostName() {
  char buffer[256] = {};
  std::string host;
  if (::gethostname(buffer, sizeof buffer - 1) == 0) host = buffer;
  if (host.size() > kLongestHost) host.resize(kLongestHost);
  for (char& c : host) {
    if (!isHostCharacter(c)) c = '_';
  }
  return host.empty() ? std::string("unknown-host") : host;
}

std::string stagedPrefix(std::string_view name, std::string_view host) {
  const std::size_t room = kLongestEntry - kFixedLength - host.size();
  std::string prefix = ".";
  prefix += name.substr(0, room);
  prefix += '@';
  prefix += host;
  prefix += '.';
  return prefix;
}

namespace {
// Drops the staged or backup suffix from a directory entry; false when it carries neither.
bool removeStagedSuffix(std::string_view& rest) {
  for (const std::string_view suffix : {kStagedSuffix, kBackupSuffix}) {
    if (rest.ends_with(suffix)) {
      rest.remove_suffix(suffix.size());
      return true;
    }
  }
  return false;
}
}  // namespace

pid_t stagedNameProcess(std::string_view entry, std::string_view prefix) {
  if (!entry.starts_with(prefix)) return -1;
  std::string_view rest = entry.substr(prefix.size());
  if (!removeStagedSuffix(rest)) return -1;
  // What is left is "<pid>.<XXXXXX>".
  constexpr std::size_t kRandom = 6;
  if (rest.size() < kRandom + 2 || rest[rest.size() - kRandom - 1] != '.') return -1;
  const std::string_view digits = rest.substr(0, rest.size() - kRandom - 1);
  if (digits.empty() || digits.size() > 10 || digits[0] == '0') return -1;
  long long pid = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return -1;
    pid = pid * 10 + (c - '0');
  }
  if (pid > INT_MAX) return -1;
  return static_cast<pid_t>(pid);
}

pid_t stagedNameProcessOfHost(std::string_view entry, std::string_view host) {
  // ".<name>@<host>.<pid>.<XXXXXX><suffix>": a host name holds no '@', so the last one starts it.
  std::string_view rest = entry;
  if (!removeStagedSuffix(rest)) return -1;
  constexpr std::size_t kRandom = 6;
  if (rest.size() < kRandom + 1) return -1;
  rest.remove_suffix(kRandom + 1);
  const std::size_t dot = rest.rfind('.');
  if (dot == std::string_view::npos) return -1;
  const std::string_view named = rest.substr(0, dot);  // ".<name>@<host>"
  // Appended rather than "@" + host: GCC 12 at -O3 warns falsely (-Wrestrict) on the operator's memcpy.
  std::string marker(1, '@');
  marker.append(host);
  if (!named.ends_with(marker) || named.size() < marker.size() + 2 || named[0] != '.') return -1;
  return stagedNameProcess(entry, std::string(named) + ".");
}

}  // namespace quil::common
