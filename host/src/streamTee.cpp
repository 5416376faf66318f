/*
 * Puts itself in place of the stream's buffer for its lifetime and cuts the written text into
 * lines. Single characters and blocks both pass through take, which holds an unfinished line in
 * line_ until its newline arrives. The stream must outlive the object.
 */
#include "host/src/streamTee.h"

#include "host/src/hostState.h"

namespace quilhost_detail {

TeeBuffer::TeeBuffer(std::ostream& stream, quilhost::HostEvent::Kind kind)
    : stream_(stream), original_(stream.rdbuf()), kind_(kind) {
  stream_.rdbuf(this);
}

TeeBuffer::~TeeBuffer() {
  stream_.rdbuf(original_);
  if (!line_.empty()) emit({kind_, line_});
}

void TeeBuffer::take(const char* s, std::streamsize n) {
  for (std::streamsize i = 0; i < n; ++i) {
    if (s[i] == '\n') {
      std::string line;
      // Emptying line_ before emit means text written during the call starts afresh.
      line.swap(line_);
      emit({kind_, line});
    } else {
      line_ += s[i];
    }
  }
}

TeeBuffer::int_type TeeBuffer::overflow(int_type ch) {
  if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
  char c = traits_type::to_char_type(ch);
  take(&c, 1);
  return forward_ ? original_->sputc(c) : ch;
}

std::streamsize TeeBuffer::xsputn(const char* s, std::streamsize n) {
  take(s, n);
  return forward_ ? original_->sputn(s, n) : n;
}

int TeeBuffer::sync() { return original_->pubsync(); }

}  // namespace quilhost_detail
