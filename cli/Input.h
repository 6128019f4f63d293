// Where the bytes to encode come from, and their conversion to GBK.
#pragma once

#include <iconv.h>

#include <cstddef>
#include <string>
#include <string_view>

namespace ecc200::cli {

// All bytes of a file, or of standard input for "-", but no more than
// limit + 1 of them. Throws ToolError(kExitFile) when it cannot read them.
std::string ReadBytes(const std::string& path, std::size_t limit);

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

}  // namespace ecc200::cli
