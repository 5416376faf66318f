#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace quil::io {

/// The bytes of a file as read: a buffer that grows without filling what it adds, since the read
/// overwrites it anyway (for a mesh of 100 MB, zero-filling first costs as much as a tenth of the parse).
class FileText {
 public:
  FileText() = default;
  explicit FileText(std::string_view bytes) { assign(bytes); }
  FileText(FileText&&) noexcept = default;
  FileText& operator=(FileText&&) noexcept = default;
  FileText(const FileText&) = delete;
  FileText& operator=(const FileText&) = delete;

  const char* data() const { return bytes_.get(); }
  char* data() { return bytes_.get(); }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::size_t capacity() const { return capacity_; }
  std::string_view view() const { return {bytes_.get(), size_}; }

  /// Makes room for at least `capacity` bytes, keeping the first size() of them.
  void reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    std::unique_ptr<char[]> grown(new char[capacity]);
    if (size_ != 0) std::memcpy(grown.get(), bytes_.get(), size_);
    bytes_ = std::move(grown);
    capacity_ = capacity;
  }
  /// Sets how many of the reserved bytes hold text; at most capacity().
  void setSize(std::size_t size) { size_ = size < capacity_ ? size : capacity_; }
  void assign(std::string_view bytes) {
    size_ = 0;
    reserve(bytes.size());
    if (!bytes.empty()) std::memcpy(bytes_.get(), bytes.data(), bytes.size());
    size_ = bytes.size();
  }
  /// Frees the buffer.
  void clear() {
    bytes_.reset();
    size_ = 0;
    capacity_ = 0;
  }

 private:
  std::unique_ptr<char[]> bytes_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace quil::io
