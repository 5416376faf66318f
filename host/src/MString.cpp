#include <maya/MString.h>

#include <charconv>

MString& MString::operator+=(int value) {
  s_ += std::to_string(value);
  return *this;
}

MString& MString::operator+=(unsigned int value) {
  s_ += std::to_string(value);
  return *this;
}

MString& MString::operator+=(double value) {
  // Shortest text that reads back as the same double.
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof buf, value);
  // to_chars adds no terminating zero, so the length must come from result.ptr.
  s_.append(buf, result.ptr);
  return *this;
}

// The free operators belong to the API's namespace, where argument-dependent lookup finds them.
QUIL_API_NAMESPACE_OPEN

MString operator+(const char* text, const MString& other) { return MString(text) + other; }

std::ostream& operator<<(std::ostream& os, const MString& s) { return os << s.asChar(); }

QUIL_API_NAMESPACE_CLOSE
