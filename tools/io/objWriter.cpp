#include "io/objWriter.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "io/textScan.h"

namespace quil::io {

namespace {

// Vertices formatted as one piece, and the longest stretch of other text a piece takes in; longer
// stretches are handed on straight from the text. A piece spans at most half a chunk of the text, and its
// numbers add at most 72 bytes per vertex to that: under 2 chunks in all.
constexpr std::size_t kVerticesPerPiece = 8192;
constexpr std::size_t kLongStretch = std::size_t{64} << 10;

// One piece of the output: text copied as it is, or vertices [first, last) with the text from `from`
// up to the end of the last one's z.
struct Piece {
  bool formatted = false;
  std::size_t from = 0;
  std::size_t to = 0;
  std::size_t first = 0;
  std::size_t last = 0;
};

std::vector<Piece> planPieces(const std::vector<VertexLineSpan>& spans, std::size_t textSize) {
  std::vector<Piece> plan;
  std::size_t copied = 0;
  std::size_t vertex = 0;
  while (vertex < spans.size()) {
    if (spans[vertex].begin - copied > kLongStretch) {
      plan.push_back({false, copied, spans[vertex].begin, 0, 0});
      copied = spans[vertex].begin;
    }
    // A piece ends before a long stretch, so that it stays small whatever the file holds between vertices.
    Piece piece{true, copied, 0, vertex, vertex + 1};
    while (piece.last < spans.size() && piece.last - piece.first < kVerticesPerPiece &&
           spans[piece.last].begin - spans[piece.last - 1].end <= kLongStretch &&
           spans[piece.last].end - piece.from <= kObjChunkBytes / 2)
      ++piece.last;
    copied = spans[piece.last - 1].end;
    vertex = piece.last;
    plan.push_back(piece);
  }
  if (copied < textSize) plan.push_back({false, copied, textSize, 0, 0});
  return plan;
}

// Appends a formatted piece: the text with each vertex's x y z replaced by shortest round-trip decimals.
void formatPiece(std::string_view text, const std::vector<VertexLineSpan>& spans, const std::vector<double>& positions,
                 const Piece& piece, std::string& out) {
  // Longest shortest-round-trip double, "-2.2250738585072014e-308", is 24 characters.
  char digits[32];
  std::size_t copied = piece.from;
  for (std::size_t vertex = piece.first; vertex < piece.last; ++vertex) {
    const VertexLineSpan& span = spans[vertex];
    std::size_t at = span.begin;
    out.append(text.data() + copied, at - copied);
    for (std::size_t axis = 0; axis < 3; ++axis) {
      // The blanks between the three tokens are kept as the file had them.
      std::size_t tokenStart = at;
      while (isBlank(text[tokenStart])) ++tokenStart;
      out.append(text.data() + at, tokenStart - at);
      at = tokenStart;
      while (at < span.end && !isBlank(text[at])) ++at;
      const auto written = std::to_chars(digits, digits + sizeof digits, positions[vertex * 3 + axis]);
      out.append(digits, written.ptr);
    }
    copied = span.end;
  }
}

bool handCopy(std::string_view text, const Piece& piece, const ChunkSink& sink) {
  for (std::size_t at = piece.from; at < piece.to;) {
    const std::size_t n = std::min(kObjChunkBytes, piece.to - at);
    if (!sink(text.substr(at, n))) return false;
    at += n;
  }
  return true;
}

// Formats the pieces on worker threads, each taking every workers-th formatted piece, and hands them on
// in order from the calling thread. Each worker holds at most two pieces' text at a time.
class PieceWorkers {
 public:
  PieceWorkers(std::string_view text, const std::vector<VertexLineSpan>& spans, const std::vector<double>& positions,
               const std::vector<Piece>& plan, unsigned workers)
      : text_(text), spans_(spans), positions_(positions), slots_(workers) {
    for (const Piece& piece : plan) {
      if (piece.formatted) jobs_.push_back(&piece);
    }
    try {
      for (unsigned w = 0; w < workers; ++w) threads_.emplace_back([this, w] { work(w); });
    } catch (const std::system_error&) {
      stop();
      threads_.clear();
    }
  }
  ~PieceWorkers() { stop(); }
  PieceWorkers(const PieceWorkers&) = delete;
  PieceWorkers& operator=(const PieceWorkers&) = delete;

  bool running() const { return !threads_.empty(); }

  /// The text of formatted piece number `job`, once its worker has made it; valid until the next call.
  std::string_view take(std::size_t job) {
    Slot& slot = slots_[job % slots_.size()];
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return slot.job == job; });
    if (slot.failure) std::rethrow_exception(slot.failure);
    std::swap(taken_, slot.text);
    slot.job = kEmpty;
    changed_.notify_all();
    return taken_;
  }

 private:
  static constexpr std::size_t kEmpty = ~std::size_t{0};
  struct Slot {
    std::string text;
    std::size_t job = kEmpty;
    std::exception_ptr failure;  // what stopped the worker (out of memory), thrown again by take
  };

  void work(unsigned w) {
    std::string made;
    for (std::size_t job = w; job < jobs_.size(); job += slots_.size()) {
      std::exception_ptr failure;
      try {
        made.clear();
        formatPiece(text_, spans_, positions_, *jobs_[job], made);
      } catch (...) {
        failure = std::current_exception();
      }
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [&] { return stopping_ || slots_[w].job == kEmpty; });
      if (stopping_) return;
      std::swap(slots_[w].text, made);
      slots_[w].job = job;
      slots_[w].failure = failure;
      changed_.notify_all();
      if (failure) return;
    }
  }

  void stop() {
    {
      const std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    changed_.notify_all();
    for (std::thread& thread : threads_) {
      if (thread.joinable()) thread.join();
    }
  }

  std::string_view text_;
  const std::vector<VertexLineSpan>& spans_;
  const std::vector<double>& positions_;
  std::vector<const Piece*> jobs_;
  std::vector<Slot> slots_;
  std::string taken_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace

bool writeObjWithPositions(const ObjMesh& base, const std::vector<double>& positions, const ChunkSink& sink,
                           unsigned threads) {
  const std::vector<VertexLineSpan>& spans = base.vertexLineSpans;
  if (positions.size() != spans.size() * 3) return false;
  const std::string_view text = base.text.view();
  const std::vector<Piece> plan = planPieces(spans, text.size());

  std::size_t formattedPieces = 0;
  for (const Piece& piece : plan) formattedPieces += piece.formatted ? 1 : 0;
  const unsigned workers = static_cast<unsigned>(std::min<std::size_t>(threads, formattedPieces));
  // Threads only where there is more than one piece to share; the result is the same either way.
  std::optional<PieceWorkers> pool;
  if (workers > 1) {
    pool.emplace(text, spans, positions, plan, workers);
    if (!pool->running()) pool.reset();
  }
  std::string own;
  std::size_t job = 0;
  for (const Piece& piece : plan) {
    if (!piece.formatted) {
      if (!handCopy(text, piece, sink)) return false;
      continue;
    }
    std::string_view made;
    if (pool) {
      made = pool->take(job++);
    } else {
      own.clear();
      formatPiece(text, spans, positions, piece, own);
      made = own;
    }
    if (!sink(made)) return false;
  }
  return true;
}

std::string writeObjWithPositions(const ObjMesh& base, const std::vector<double>& positions) {
  std::string whole;
  whole.reserve(base.text.size() + positions.size() * 8);
  const bool written = writeObjWithPositions(base, positions, [&](std::string_view chunk) {
    whole.append(chunk);
    return true;
  });
  return written ? whole : std::string();
}

}  // namespace quil::io
