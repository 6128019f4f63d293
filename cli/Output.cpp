#include "Output.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "ToolError.h"

namespace ecc200::cli {
namespace {

std::atomic<unsigned> gTemporaryCount{0};

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// Writes all of bytes to fd; false with errno set when it cannot.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Creates a new hidden file in path's directory, named after path, with the
// permissions a new file of the user gets. Returns its descriptor, or -1.
int CreateTemporary(const std::string& path, std::string& temporary) {
  const auto slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".tmp%ld-%u", static_cast<long>(getpid()), gTemporaryCount++);
    temporary = dir + "." + base + suffix;
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  std::string temporary;
  const int fd = CreateTemporary(path, temporary);
  if (fd < 0) throw ToolError(kExitFile, "cannot write '" + path + "': " + ErrnoText(errno));
  bool ok = WriteAll(fd, bytes);
  int error = errno;
  if (close(fd) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && rename(temporary.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlink(temporary.c_str());
    throw ToolError(kExitFile, "cannot write '" + path + "': " + ErrnoText(error));
  }
}

void WriteStandardOutput(std::string_view bytes) {
  if (!WriteAll(STDOUT_FILENO, bytes)) {
    throw ToolError(kExitFile, "cannot write standard output: " + ErrnoText(errno));
  }
}

}  // namespace ecc200::cli
