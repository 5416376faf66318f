#pragma once

#include <string>
#include <string_view>

namespace quil::common {

/// Whether a path names something that is written to and never replaced: it exists and is neither a
/// regular file nor a directory (a device such as /dev/null, a FIFO, a terminal, /dev/stdout).
bool namesStream(const std::string& path);

/// The content bound for a stream, held back in an unnamed temporary file (in $TMPDIR, else /tmp) until
/// it is delivered, so that nothing reaches the stream before the run has succeeded and a large output
/// is not held in memory. The temporary file has no name: nothing is left behind, however the process ends.
class HeldStream {
 public:
  HeldStream() = default;
  ~HeldStream();
  HeldStream(const HeldStream&) = delete;
  HeldStream& operator=(const HeldStream&) = delete;

  /// @param[in]  destination  the stream to write to in the end
  /// @param[out] error        "<destination>: <reason>" on failure
  bool open(const std::string& destination, std::string& error);

  /// Appends bytes to what is held.
  bool write(std::string_view chunk, std::string& error);

  /// Opens the destination for writing (neither created nor truncated) and writes all that is held.
  /// @param[out] error  "<reason>" on failure
  bool deliver(std::string& error);

  /// The destination as given to open.
  const std::string& destination() const { return destination_; }

 private:
  std::string destination_;
  int fd_ = -1;
};

}  // namespace quil::common
