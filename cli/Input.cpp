// SPDX-License-Identifier: Apache-2.0
#include "Input.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "Signals.h"
#include "ToolError.h"

namespace ecc200::cli {
namespace {

std::string ErrnoText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

// The code point of the UTF-8 character that starts text, or -1 when text
// does not start with one.
long FirstCodePoint(std::string_view text) {
  iconv_t cd = iconv_open("UTF-32LE", "UTF-8");
  // (iconv_t)-1 is how iconv_open fails.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (cd == reinterpret_cast<iconv_t>(-1)) return -1;
  char* in = const_cast<char*>(text.data());
  std::size_t inLeft = text.size() < 4 ? text.size() : 4;
  unsigned char out[4] = {};
  char* outPtr = reinterpret_cast<char*>(out);
  std::size_t outLeft = sizeof out;
  iconv(cd, &in, &inLeft, &outPtr, &outLeft);  // stops with E2BIG after one character
  iconv_close(cd);
  if (outLeft != 0) return -1;
  return out[0] | out[1] << 8 | out[2] << 16 | static_cast<long>(out[3]) << 24;
}

}  // namespace

TInputFile::TInputFile(const std::string& path)
    : fd_(path == "-" ? STDIN_FILENO : open(path.c_str(), O_RDONLY | O_CLOEXEC)),
      standardInput_(path == "-"),
      name_(standardInput_ ? "standard input" : "'" + path + "'") {
  if (fd_ < 0) throw ToolError(kExitFile, "cannot read " + name_ + ": " + ErrnoText(errno));
}

TInputFile::~TInputFile() {
  if (!standardInput_) close(fd_);
}

std::size_t TInputFile::Read(char* buffer, std::size_t size) {
  // A pipe may keep the read waiting: a signal wakes the poll instead.
  if (WakeFd() >= 0) {
    pollfd fds[2] = {{fd_, POLLIN, 0}, {WakeFd(), POLLIN, 0}};
    while (poll(fds, 2, -1) < 0 && errno == EINTR) {
    }
    if (fds[1].revents != 0) throw TInterrupted();
  }
  for (;;) {
    const ssize_t n = read(fd_, buffer, size);
    if (n >= 0) return static_cast<std::size_t>(n);
    if (errno != EINTR)
      throw ToolError(kExitFile, "cannot read " + name_ + ": " + ErrnoText(errno));
  }
}

std::optional<std::uint64_t> TInputFile::Size() const {
  struct stat status;
  if (fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return static_cast<std::uint64_t>(status.st_size);
}

std::optional<TFileId> TInputFile::Id() const {
  struct stat status;
  if (fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return TFileId{static_cast<std::uint64_t>(status.st_dev),
                 static_cast<std::uint64_t>(status.st_ino)};
}

std::string ReadBytes(const std::string& path, std::size_t limit, std::uint64_t* counted,
                      bool characters) {
  TInputFile file(path);
  std::string bytes;
  char buffer[65536];
  const auto count = [characters](const char* from, std::size_t n) {
    if (!characters) return static_cast<std::uint64_t>(n);
    std::uint64_t leads = 0;
    for (std::size_t k = 0; k < n; ++k)
      leads += (static_cast<unsigned char>(from[k]) & 0xC0) != 0x80;
    return leads;
  };
  std::uint64_t total = 0;
  for (;;) {
    const std::size_t n = file.Read(buffer, sizeof buffer);
    if (n == 0) break;
    total += count(buffer, n);
    if (bytes.size() <= limit) {
      bytes.append(buffer, std::min(n, limit + 1 - bytes.size()));
    } else if (counted == nullptr) {
      break;
    }
  }
  if (counted != nullptr) *counted = total;
  return bytes;
}

TGbkConverter::TGbkConverter() : cd_(iconv_open("GBK", "UTF-8")) {
  // (iconv_t)-1 is how iconv_open fails.
  // NOLINTNEXTLINE(performance-no-int-to-ptr)
  if (cd_ == reinterpret_cast<iconv_t>(-1)) {
    throw ToolError(kExitData,
                    "--gbk: this system cannot convert UTF-8 to GBK: " + ErrnoText(errno));
  }
}

TGbkConverter::~TGbkConverter() { iconv_close(cd_); }

std::string TGbkConverter::Convert(std::string_view utf8) {
  iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  std::string gbk(utf8.size(), '\0');  // GBK never takes more bytes than UTF-8
  char* in = const_cast<char*>(utf8.data());
  std::size_t inLeft = utf8.size();
  char* out = gbk.data();
  std::size_t outLeft = gbk.size();
  if (iconv(cd_, &in, &inLeft, &out, &outLeft) == static_cast<std::size_t>(-1)) {
    const std::size_t at = utf8.size() - inLeft;
    const long code = FirstCodePoint(utf8.substr(at));
    if (code < 0) {
      throw ToolError(kExitData,
                      "--gbk: byte " + std::to_string(at + 1) + " of the input is not valid UTF-8");
    }
    char name[16];
    std::snprintf(name, sizeof name, "U+%04lX", code);
    throw ToolError(kExitData, "--gbk: character " + std::string(name) + " (byte " +
                                   std::to_string(at + 1) + " of the input) has no GBK code");
  }
  gbk.resize(gbk.size() - outLeft);
  return gbk;
}

std::string EncoderBytes(std::string_view input, TGbkConverter* converter) {
  if (converter && input.size() <= kInputLimit) return converter->Convert(input);
  return std::string(input);
}

}  // namespace ecc200::cli
