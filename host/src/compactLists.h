#pragma once
// Lists that keep what a modifier queues small: millions of element changes of a binding's arrays.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace quilhost_detail {

/// A list of plain values in fixed-size chunks: it grows without moving what it holds, so that queueing
/// millions of elements neither copies them on growing nor holds twice their size meanwhile.
template <class T>
class ChunkedList {
 public:
  static constexpr size_t kChunkBits = 16;
  static constexpr size_t kChunk = size_t{1} << kChunkBits;

  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](size_t i) { return chunks_[i >> kChunkBits][i & (kChunk - 1)]; }
  const T& operator[](size_t i) const { return chunks_[i >> kChunkBits][i & (kChunk - 1)]; }
  T& back() { return (*this)[size_ - 1]; }
  void push_back(T value) {
    if ((size_ & (kChunk - 1)) == 0 && (size_ >> kChunkBits) == chunks_.size()) grow();
    (*this)[size_++] = value;
  }
  void pop_back() { --size_; }  // the chunk is kept: an undone change is usually done again

 private:
  [[gnu::noinline]] void grow() { chunks_.push_back(std::make_unique_for_overwrite<T[]>(kChunk)); }
  std::vector<std::unique_ptr<T[]>> chunks_;
  size_t size_ = 0;
};

/// Numbers in the order queued, kept in single precision while every one of them is exact there (the
/// ints and floats a binding's arrays hold), in double precision from the first that is not.
class NumberList {
 public:
  size_t size() const { return wide_ ? wide_->size() : narrow_.size(); }
  double operator[](size_t i) const { return wide_ ? (*wide_)[i] : static_cast<double>(narrow_[i]); }
  double back() const { return (*this)[size() - 1]; }
  void push_back(double value) {
    if (!wide_ && static_cast<double>(static_cast<float>(value)) == value) {
      narrow_.push_back(static_cast<float>(value));
      return;
    }
    if (!wide_) widen();
    wide_->push_back(value);
  }
  void pop_back() { wide_ ? wide_->pop_back() : narrow_.pop_back(); }

 private:
  [[gnu::noinline]] void widen() {
    wide_ = std::make_unique<ChunkedList<double>>();
    for (size_t i = 0; i < narrow_.size(); ++i) wide_->push_back(narrow_[i]);
    narrow_ = ChunkedList<float>();
  }
  ChunkedList<float> narrow_;
  std::unique_ptr<ChunkedList<double>> wide_;
};

/// Logical indices in the order queued, kept as stretches of consecutive ones: a binding's arrays are
/// written and removed in long stretches, which then take no memory per element. Read in order, each
/// index costs a comparison; elsewhere, a search among the stretches.
class LogicalList {
 public:
  size_t size() const { return size_; }
  void push_back(uint32_t logical) {
    if (size_ == 0 || logical != last_ + 1 || last_ == UINT32_MAX) startStretch(logical);
    last_ = logical;
    ++size_;
  }
  /// The largest index; 0 when there is none.
  uint32_t largest() const {
    uint32_t out = 0;
    for (size_t k = 0; k < stretches_.size(); ++k) {
      const size_t end = k + 1 < stretches_.size() ? stretches_[k + 1].at : size_;
      out = std::max(out, static_cast<uint32_t>(stretches_[k].first + (end - 1 - stretches_[k].at)));
    }
    return out;
  }
  uint32_t operator[](size_t i) const {
    if (i < from_ || i >= to_) look(i);
    return first_ + static_cast<uint32_t>(i - from_);
  }

 private:
  struct Stretch {
    size_t at;  // position of its first index
    uint32_t first;
  };
  [[gnu::noinline]] void startStretch(uint32_t logical) { stretches_.push_back({size_, logical}); }
  void look(size_t i) const {
    auto it = std::upper_bound(stretches_.begin(), stretches_.end(), i,
                               [](size_t position, const Stretch& s) { return position < s.at; });
    --it;
    from_ = it->at;
    first_ = it->first;
    to_ = it + 1 == stretches_.end() ? size_ : (it + 1)->at;
  }
  std::vector<Stretch> stretches_;
  uint32_t last_ = 0;
  size_t size_ = 0;
  // The stretch read last.
  mutable size_t from_ = 0, to_ = 0;
  mutable uint32_t first_ = 0;
};

}  // namespace quilhost_detail
