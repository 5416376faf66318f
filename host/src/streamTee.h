#pragma once
#include <iostream>
#include <streambuf>
#include <string>

#include <quilhost/hostEvent.h>

namespace quilhost_detail {

/// Forwards a stream to its own buffer and reports each line written as an event.
class TeeBuffer : public std::streambuf {
 public:
  TeeBuffer(std::ostream& stream, quilhost::HostEvent::Kind kind);
  ~TeeBuffer() override;
  /// Whether the lines also reach the stream's own buffer; they are reported either way.
  void setForwarding(bool forward) { forward_ = forward; }
  TeeBuffer(const TeeBuffer&) = delete;
  TeeBuffer& operator=(const TeeBuffer&) = delete;

 protected:
  int_type overflow(int_type ch) override;
  std::streamsize xsputn(const char* s, std::streamsize n) override;
  int sync() override;

 private:
  void take(const char* s, std::streamsize n);
  std::ostream& stream_;
  std::streambuf* original_;
  quilhost::HostEvent::Kind kind_;
  std::string line_;
  bool forward_ = true;
};

}  // namespace quilhost_detail
