// SPDX-License-Identifier: Apache-2.0
#include "LineReader.h"

#include <algorithm>
#include <cstring>

namespace ecc200::cli {
namespace {

constexpr std::size_t kBufferSize = 65536;
constexpr std::size_t kLineKept = kInputLimit + 1;  // bytes kept of an overlong line

}  // namespace

TLineReader::TLineReader(const std::string& path) : file_(path), buffer_(kBufferSize) {}

// Makes unread bytes available; false at the end of the input.
bool TLineReader::FillBuffer() {
  if (pos_ < end_) return true;
  pos_ = 0;
  end_ = file_.Read(buffer_.data(), buffer_.size());
  bytesRead_ += end_;
  return end_ > 0;
}

// Appends the next line to into, cut to kLineKept bytes, and consumes it
// with its line feed; false when the input has no more lines.
bool TLineReader::ReadLine(std::string& into) {
  if (!FillBuffer()) return false;
  const std::size_t start = into.size();
  std::uint64_t length = 0;  // of the whole line
  char last = '\0';
  while (FillBuffer()) {
    const char* from = buffer_.data() + pos_;
    const auto* feed = static_cast<const char*>(std::memchr(from, '\n', end_ - pos_));
    const std::size_t n = feed ? static_cast<std::size_t>(feed - from) : end_ - pos_;
    const std::size_t kept = into.size() - start;
    into.append(from, std::min(n, kLineKept - kept));
    length += n;
    if (n > 0) last = from[n - 1];
    pos_ += n;
    if (feed) {
      ++pos_;
      break;
    }
  }
  if (last == '\r') {
    --length;
    if (into.size() - start > length) into.pop_back();
  }
  return true;
}

void TLineReader::ReadWindow(TWindow& window) {
  window.firstLineNo_ = nextLineNo_;
  window.bytes_.clear();  // keeps the memory for the next window
  window.ends_.clear();
  while (window.ends_.size() < kWindowLines && window.bytes_.size() < kWindowBytes &&
         ReadLine(window.bytes_)) {
    window.ends_.push_back(window.bytes_.size());
  }
  nextLineNo_ += window.ends_.size();
}

}  // namespace ecc200::cli
