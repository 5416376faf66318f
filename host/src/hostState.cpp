#include "host/src/hostState.h"

#include <charconv>

namespace quilhost_detail {

HostState& hostState() {
  // Built on the first call and kept until the process ends, so callers get the same object
  // whichever of them comes first.
  static HostState state;
  return state;
}

NodeType* HostState::typeById(unsigned int id) {
  for (auto& t : types) {
    if (t->id == id) return t.get();
  }
  return nullptr;
}

const CommandType* HostState::command(const std::string& name) const {
  for (const auto& c : commands) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

NodeType* HostState::typeByName(const std::string& name) {
  for (auto& t : types) {
    if (t->name == name) return t.get();
  }
  return nullptr;
}

void emit(const quilhost::HostEvent& event) {
  // Copy first: a listener may add or remove listeners.
  auto listeners = hostState().listeners;
  // A listener that an earlier one removes still gets this event, and one added meanwhile waits
  // for the next.
  for (auto& entry : listeners) entry.second(event);
}

bool shouldFail(quilhost::HostCall call, const std::string& attributeName) {
  auto& failures = hostState().failures;
  auto it = failures.find({call, attributeName});
  if (it == failures.end()) return false;
  // With a count of 2, the first call leaves 1, the second reaches 0 and drops the entry, and the
  // third no longer fails; -1 is not counted down.
  if (it->second > 0 && --it->second == 0) failures.erase(it);
  return true;
}

}  // namespace quilhost_detail

namespace quilhost {

namespace {
// One event, one line: a line break inside the text is written as "\n".
std::string escape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}
}  // namespace

std::string formatEvent(const HostEvent& event) {
  switch (event.kind) {
    case HostEvent::Kind::Info: return "info: " + escape(event.text);
    case HostEvent::Kind::Warning: return "warning: " + escape(event.text);
    case HostEvent::Kind::Error: return "error: " + escape(event.text);
    case HostEvent::Kind::Command: return "command: " + escape(event.text);
    case HostEvent::Kind::ProgressBegin: return "progress: begin";
    case HostEvent::Kind::ProgressRange:
      return "progress: range " + std::to_string(event.a) + " " + std::to_string(event.b);
    case HostEvent::Kind::ProgressSet: return "progress: set " + std::to_string(event.a);
    case HostEvent::Kind::ProgressEnd: return "progress: end";
    case HostEvent::Kind::Stdout: return "stdout: " + escape(event.text);
    case HostEvent::Kind::Stderr: return "stderr: " + escape(event.text);
  }
  return "unknown:";
}

}  // namespace quilhost
