// SPDX-License-Identifier: Apache-2.0
// The lines of a batch, read in windows of bounded size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Input.h"

namespace ecc200::cli {

// Consecutive lines of the input, without their line feeds and without the
// carriage return of a CR LF ending.
class TWindow {
 public:
  std::size_t Size() const { return ends_.size(); }
  // The number of line i in the whole input, counting from 1.
  std::size_t LineNo(std::size_t i) const { return firstLineNo_ + i; }
  std::string_view Line(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
    return std::string_view(bytes_).substr(begin, ends_[i] - begin);
  }

 private:
  friend class TLineReader;
  std::size_t firstLineNo_ = 1;
  std::string bytes_;              // the lines one after another
  std::vector<std::size_t> ends_;  // where each line ends in bytes_
};

// Reads the lines of a file, or of standard input for "-", a window at a
// time, so that memory stays bounded whatever the input's length. Text
// after the last line feed is a line too. Of a line longer than
// kInputLimit only its first kInputLimit + 1 bytes are kept: enough for
// the encoder to refuse it.
class TLineReader {
 public:
  // Throws ToolError(kExitFile) when the file cannot be opened.
  explicit TLineReader(const std::string& path);

  // Replaces the lines of window with the next ones: up to kWindowLines of
  // them, or as many as fill kWindowBytes (the last one may go beyond).
  // None at the end of the input. Throws ToolError(kExitFile) when the
  // input cannot be read.
  void ReadWindow(TWindow& window);

  std::uint64_t BytesRead() const { return bytesRead_; }
  // The input's size when it is a regular file.
  std::optional<std::uint64_t> Size() const { return file_.Size(); }
  std::optional<TFileId> Id() const { return file_.Id(); }

  static constexpr std::size_t kWindowLines = 16384;
  static constexpr std::size_t kWindowBytes = 4 << 20;

 private:
  bool ReadLine(std::string& into);
  bool FillBuffer();

  TInputFile file_;
  std::vector<char> buffer_;
  std::size_t pos_ = 0;  // bytes of buffer_ consumed
  std::size_t end_ = 0;  // bytes in buffer_
  std::uint64_t bytesRead_ = 0;
  std::size_t nextLineNo_ = 1;
};

}  // namespace ecc200::cli
