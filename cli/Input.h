// SPDX-License-Identifier: Apache-2.0
// Where the bytes to encode come from, and their conversion to GBK.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ecc200::cli {

// Longest input read: any input near it is refused by the encoder anyway
// (no symbol holds more than 1558 data codewords), so reading stops there.
inline constexpr std::size_t kInputLimit = 1 << 20;

// Which file a path names, whatever the path: its device and inode.
struct TFileId {
  std::uint64_t device = 0, inode = 0;
  friend bool operator==(const TFileId&, const TFileId&) = default;
};

// A file, or standard input for "-", opened for reading.
class TInputFile {
 public:
  // Throws ToolError(kExitFile) when the file cannot be opened.
  explicit TInputFile(const std::string& path);
  ~TInputFile();
  TInputFile(const TInputFile&) = delete;
  TInputFile& operator=(const TInputFile&) = delete;

  // Reads up to size bytes into buffer; 0 at the end. Throws
  // ToolError(kExitFile) when it cannot read.
  std::size_t Read(char* buffer, std::size_t size);
  // The size of a regular file; nothing for a pipe or a terminal.
  std::optional<std::uint64_t> Size() const;
  // The device and inode of a regular file, which no output may replace;
  // nothing for a pipe or a terminal.
  std::optional<TFileId> Id() const;

 private:
  int fd_;
  bool standardInput_;
  std::string name_;  // as error messages name it
};

// All bytes of a file, or of standard input for "-", but no more than
// limit + 1 of them. With `counted`, input past the limit is read to its end
// all the same, without being kept, and *counted gets the length of the
// whole: in bytes, or with `characters` in UTF-8 characters (the bytes that
// do not continue one), so that input too long for any symbol is refused
// with figures from all of it. Throws ToolError(kExitFile) when it cannot
// read them.
std::string ReadBytes(const std::string& path, std::size_t limit, std::uint64_t* counted = nullptr,
                      bool characters = false);

// Converts UTF-8 text to GBK, the code page the window encodes Chinese in.
// Holds an iconv descriptor: one converter per thread.
class TGbkConverter {
 public:
  TGbkConverter();
  ~TGbkConverter();
  TGbkConverter(const TGbkConverter&) = delete;
  TGbkConverter& operator=(const TGbkConverter&) = delete;

  // The GBK bytes of utf8. Throws ToolError(kExitData) naming the first
  // character that GBK lacks, or the first byte that is not UTF-8.
  std::string Convert(std::string_view utf8);

 private:
  iconv_t cd_;
};

// The bytes to encode of an input: converted to GBK when a converter is
// given, except input cut at kInputLimit, which goes to the encoder as it is
// (the encoder refuses it whatever its bytes; converting it would report
// the character that the cut split as bad UTF-8).
std::string EncoderBytes(std::string_view input, TGbkConverter* converter);

}  // namespace ecc200::cli
