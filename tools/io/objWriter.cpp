#include "tools/io/objWriter.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "tools/io/textScan.h"

namespace quil::io {

namespace {

// Changes formatted as one piece, and the longest stretch of other text a piece takes in; longer
// stretches are handed on straight from the text. A piece spans at most half a chunk of the text, and its
// numbers add at most 72 bytes per line to that: under 2 chunks in all, with the replacements' text.
constexpr std::size_t kChangesPerPiece = 8192;
constexpr std::size_t kLongStretch = std::size_t{64} << 10;

enum class ChangeKind { vertex, normal, replacement, none };

// Where a walk through the changes stands: the next vertex, normal and replacement.
struct Cursor {
  std::size_t vertex = 0;
  std::size_t normal = 0;
  std::size_t replacement = 0;
  bool operator==(const Cursor&) const = default;
};

// The changes in text order, merged from the three lists that hold them; normals that keep their text
// are passed over.
class ChangeWalk {
 public:
  ChangeWalk(const ObjMesh& base, const ObjChanges& changes)
      : vertices_(base.vertexLineSpans),
        normalSpans_(base.normalLineSpans),
        positions_(changes.positions),
        normals_(changes.normals),
        replacements_(changes.replacements) {}

  bool fits(std::size_t textSize) const {
    if (positions_.size() != vertices_.size() * 3) return false;
    if (!normals_.empty() && normals_.size() != normalSpans_.size() * 3) return false;
    std::size_t end = 0;
    for (const TextReplacement& r : replacements_) {
      if (r.span.begin < end || r.span.end < r.span.begin || r.span.end > textSize) return false;
      end = r.span.end;
    }
    return true;
  }

  Cursor begin() const {
    Cursor at;
    skipKeptNormals(at);
    return at;
  }

  ChangeKind next(const Cursor& at) const {
    ChangeKind kind = ChangeKind::none;
    std::size_t first = ~std::size_t{0};
    if (at.vertex < vertices_.size()) kind = ChangeKind::vertex, first = vertices_[at.vertex].begin;
    if (at.normal < normalCount() && normalSpans_[at.normal].begin < first)
      kind = ChangeKind::normal, first = normalSpans_[at.normal].begin;
    if (at.replacement < replacements_.size() && replacements_[at.replacement].span.begin < first)
      kind = ChangeKind::replacement;
    return kind;
  }

  VertexLineSpan span(const Cursor& at, ChangeKind kind) const {
    switch (kind) {
      case ChangeKind::vertex: return vertices_[at.vertex];
      case ChangeKind::normal: return normalSpans_[at.normal];
      case ChangeKind::replacement: return replacements_[at.replacement].span;
      case ChangeKind::none: break;
    }
    return {};
  }

  void advance(Cursor& at, ChangeKind kind) const {
    if (kind == ChangeKind::vertex) ++at.vertex;
    if (kind == ChangeKind::normal) ++at.normal;
    if (kind == ChangeKind::replacement) ++at.replacement;
    skipKeptNormals(at);
  }

  // Appends what takes the place of the change's span.
  void append(std::string_view text, const Cursor& at, ChangeKind kind, std::string& out) const {
    if (kind == ChangeKind::vertex) appendNumbers(text, vertices_[at.vertex], &positions_[at.vertex * 3], out);
    if (kind == ChangeKind::normal) appendNumbers(text, normalSpans_[at.normal], &normals_[at.normal * 3], out);
    if (kind == ChangeKind::replacement) out.append(replacements_[at.replacement].text);
  }

 private:
  std::size_t normalCount() const { return normals_.empty() ? 0 : normalSpans_.size(); }

  void skipKeptNormals(Cursor& at) const {
    while (at.normal < normalCount() &&
           (std::isnan(normals_[at.normal * 3]) || normalSpans_[at.normal].begin == normalSpans_[at.normal].end))
      ++at.normal;
  }

  // The three tokens of span replaced by shortest round-trip decimals; the blanks between them are kept as
  // the file had them.
  static void appendNumbers(std::string_view text, const VertexLineSpan& span, const double* values, std::string& out) {
    // Longest shortest-round-trip double, "-2.2250738585072014e-308", is 24 characters.
    char digits[32];
    std::size_t at = span.begin;
    for (std::size_t axis = 0; axis < 3; ++axis) {
      std::size_t tokenStart = at;
      while (isBlank(text[tokenStart])) ++tokenStart;
      out.append(text.data() + at, tokenStart - at);
      at = tokenStart;
      while (at < span.end && !isBlank(text[at])) ++at;
      const auto written = std::to_chars(digits, digits + sizeof digits, values[axis]);
      out.append(digits, written.ptr);
    }
  }

  const std::vector<VertexLineSpan>& vertices_;
  const std::vector<VertexLineSpan>& normalSpans_;
  std::span<const double> positions_;
  std::span<const double> normals_;
  std::span<const TextReplacement> replacements_;
};

// One piece of the output: text copied as it is, or the changes [first, last) with the text from `from`
// up to the end of the last one.
struct Piece {
  bool formatted = false;
  std::size_t from = 0;
  std::size_t to = 0;
  Cursor first;
  Cursor last;
};

// Takes changes into a piece from `at` on, up to a piece's limits; returns where its text ends.
std::size_t fillPiece(const ChangeWalk& walk, Piece& piece) {
  ChangeKind kind = walk.next(piece.last);
  VertexLineSpan span = walk.span(piece.last, kind);
  std::size_t changes = 0;
  std::size_t end = 0;
  // A piece ends before a long stretch, so that it stays small whatever the file holds between changes.
  do {
    end = span.end;
    walk.advance(piece.last, kind);
    kind = walk.next(piece.last);
    span = walk.span(piece.last, kind);
  } while (kind != ChangeKind::none && ++changes < kChangesPerPiece && span.begin - end <= kLongStretch &&
           span.end - piece.from <= kObjChunkBytes / 2);
  return end;
}

std::vector<Piece> planPieces(const ChangeWalk& walk, std::size_t textSize) {
  std::vector<Piece> plan;
  std::size_t copied = 0;
  Cursor at = walk.begin();
  for (ChangeKind kind = walk.next(at); kind != ChangeKind::none; kind = walk.next(at)) {
    const std::size_t begin = walk.span(at, kind).begin;
    if (begin - copied > kLongStretch) {
      plan.push_back({false, copied, begin, {}, {}});
      copied = begin;
    }
    Piece piece{true, copied, 0, at, at};
    copied = fillPiece(walk, piece);
    at = piece.last;
    plan.push_back(piece);
  }
  if (copied < textSize) plan.push_back({false, copied, textSize, {}, {}});
  return plan;
}

// Appends a formatted piece: its text with each change made.
void formatPiece(std::string_view text, const ChangeWalk& walk, const Piece& piece, std::string& out) {
  std::size_t copied = piece.from;
  for (Cursor at = piece.first; !(at == piece.last);) {
    const ChangeKind kind = walk.next(at);
    const VertexLineSpan span = walk.span(at, kind);
    out.append(text.data() + copied, span.begin - copied);
    walk.append(text, at, kind, out);
    copied = span.end;
    walk.advance(at, kind);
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
  PieceWorkers(std::string_view text, const ChangeWalk& walk, const std::vector<Piece>& plan, unsigned workers)
      : text_(text), walk_(walk), slots_(workers) {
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
        formatPiece(text_, walk_, *jobs_[job], made);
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
  const ChangeWalk& walk_;
  std::vector<const Piece*> jobs_;
  std::vector<Slot> slots_;
  std::string taken_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace

bool writeObj(const ObjMesh& base, const ObjChanges& changes, const ChunkSink& sink, unsigned threads) {
  const std::string_view text = base.text.view();
  const ChangeWalk walk(base, changes);
  if (!walk.fits(text.size())) return false;
  const std::vector<Piece> plan = planPieces(walk, text.size());

  std::size_t formattedPieces = 0;
  for (const Piece& piece : plan) formattedPieces += piece.formatted ? 1 : 0;
  const unsigned workers = static_cast<unsigned>(std::min<std::size_t>(threads, formattedPieces));
  // Threads only where there is more than one piece to share; the result is the same either way.
  std::optional<PieceWorkers> pool;
  if (workers > 1) {
    pool.emplace(text, walk, plan, workers);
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
      formatPiece(text, walk, piece, own);
      made = own;
    }
    if (!sink(made)) return false;
  }
  return true;
}

bool writeObjWithPositions(const ObjMesh& base, const std::vector<double>& positions, const ChunkSink& sink,
                           unsigned threads) {
  return writeObj(base, {.positions = positions, .normals = {}, .replacements = {}}, sink, threads);
}

std::string writeObj(const ObjMesh& base, const ObjChanges& changes) {
  std::string whole;
  whole.reserve(base.text.size() + changes.positions.size() * 8);
  const bool written = writeObj(base, changes, [&](std::string_view chunk) {
    whole.append(chunk);
    return true;
  });
  return written ? whole : std::string();
}

std::string writeObjWithPositions(const ObjMesh& base, const std::vector<double>& positions) {
  return writeObj(base, {.positions = positions, .normals = {}, .replacements = {}});
}

}  // namespace quil::io
