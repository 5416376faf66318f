/*
 * Wraps std::string behind the host's text interface. Null C text counts as empty in construction,
 * assignment, appending and comparison, which keeps null away from std::string, where it would be
 * undefined behaviour.
 */
#pragma once
#include <ostream>
#include <string>
#include <maya/MTypes.h>

QUIL_API_NAMESPACE_OPEN

/// Host text type; numbers are appended in decimal. Built from C text only:
/// the host's class has no constructor from std::string.
class MString {
 public:
  MString() = default;
  MString(const char* text) : s_(text ? text : "") {}
  /// The first length bytes of the text.
  MString(const char* text, int length)
      : s_(text && length > 0 ? std::string(text, static_cast<size_t>(length)) : "") {}
  MString& operator=(const char* text) {
    s_ = text ? text : "";
    return *this;
  }
  MString& operator+=(const MString& other) {
    s_ += other.s_;
    return *this;
  }
  MString& operator+=(const char* text) {
    s_ += text ? text : "";
    return *this;
  }
  // A char promotes to int and lands here, so appending 'A' adds "65" and not the letter.
  MString& operator+=(int value);
  MString& operator+=(unsigned int value);
  MString& operator+=(double value);
  MString& operator+=(float value) { return *this += static_cast<double>(value); }
  MString operator+(const MString& other) const {
    MString r(*this);
    r += other;
    return r;
  }
  MString operator+(const char* text) const {
    MString r(*this);
    r += text;
    return r;
  }
  bool operator==(const MString& other) const { return s_ == other.s_; }
  bool operator!=(const MString& other) const { return s_ != other.s_; }
  bool operator==(const char* text) const { return s_ == (text ? text : ""); }
  // The pointer lasts only until this object is changed or destroyed; one taken from a temporary
  // such as (a + b) dangles after that statement.
  const char* asChar() const { return s_.c_str(); }
  // Counts bytes, so a two-byte UTF-8 letter adds 2.
  unsigned int length() const { return static_cast<unsigned int>(s_.size()); }
  unsigned int numChars() const { return length(); }

 private:
  std::string s_;
};

// A free function, since a member operator needs an MString on its left.
MString operator+(const char* text, const MString& other);
std::ostream& operator<<(std::ostream& os, const MString& s);

QUIL_API_NAMESPACE_CLOSE
