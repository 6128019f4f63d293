#include "Output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <system_error>

#include "ToolError.h"

namespace ecc200::cli {
namespace {

std::atomic<unsigned> gTemporaryCount{0};

// The temporary files that exist, for RemoveTemporaries. A name is added
// under the lock with the file's creation, so that no file is made that the
// removal misses.
std::mutex gTemporaryMutex;
std::set<std::string> gTemporaries;

void Forget(const std::string& temporary) {
  std::lock_guard lock(gTemporaryMutex);
  gTemporaries.erase(temporary);
}

std::string ErrnoText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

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
  std::lock_guard lock(gTemporaryMutex);
  for (int attempt = 0; attempt < 100; ++attempt) {
    char suffix[48];
    std::snprintf(suffix, sizeof suffix, ".tmp%ld-%u", static_cast<long>(getpid()),
                  gTemporaryCount++);
    temporary = dir + "." + base + suffix;
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) gTemporaries.insert(temporary);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// A device or a pipe (/dev/null, /dev/stdout on a pipe, a FIFO) is written
// in place: renaming a file over it would replace it.
bool IsSpecialFile(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

// The file a symbolic link leads to, so that the link stays in place; path
// itself when it is no link or leads nowhere.
std::string ResolveLinks(const std::string& path) {
  struct stat st {};
  if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  const std::unique_ptr<char, decltype(&std::free)> real(realpath(path.c_str(), nullptr),
                                                         &std::free);
  return real ? std::string(real.get()) : path;
}

ToolError WriteError(const std::string& path, int error) {
  return ToolError(kExitFile, "cannot write '" + path + "': " + ErrnoText(error));
}

void WriteInPlace(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) throw WriteError(path, errno);
  if (!WriteAll(fd, bytes)) {
    const int error = errno;
    close(fd);
    throw WriteError(path, error);
  }
  if (close(fd) != 0) throw WriteError(path, errno);
}

}  // namespace

void WriteFileAtomically(const std::string& path, std::string_view bytes) {
  if (IsSpecialFile(path)) return WriteInPlace(path, bytes);
  const std::string target = ResolveLinks(path);
  std::string temporary;
  const int fd = CreateTemporary(target, temporary);
  if (fd < 0) throw WriteError(path, errno);
  int error = WriteAll(fd, bytes) ? 0 : errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) unlink(temporary.c_str());
  Forget(temporary);
  if (error != 0) throw WriteError(path, error);
}

void WriteFilesAtomically(const std::vector<std::pair<std::string, std::string>>& files) {
  struct Staged {
    std::string target, temporary;
  };
  std::vector<Staged> staged;
  const auto discard = [&] {
    for (const Staged& s : staged) {
      unlink(s.temporary.c_str());
      Forget(s.temporary);
    }
  };
  for (const auto& [path, bytes] : files) {
    if (IsSpecialFile(path)) {
      discard();
      throw ToolError(kExitFile, "cannot write '" + path + "': not a regular file");
    }
    Staged s{ResolveLinks(path), {}};
    const int fd = CreateTemporary(s.target, s.temporary);
    if (fd < 0) {
      const int error = errno;
      discard();
      throw WriteError(path, error);
    }
    int error = WriteAll(fd, bytes) ? 0 : errno;
    if (close(fd) != 0 && error == 0) error = errno;
    staged.push_back(s);
    if (error != 0) {
      discard();
      throw WriteError(path, error);
    }
  }
  for (std::size_t k = 0; k < staged.size(); ++k) {
    if (rename(staged[k].temporary.c_str(), staged[k].target.c_str()) != 0) {
      const int error = errno;
      for (std::size_t j = 0; j < k; ++j) unlink(staged[j].target.c_str());
      for (std::size_t j = k; j < staged.size(); ++j) unlink(staged[j].temporary.c_str());
      for (const Staged& s : staged) Forget(s.temporary);
      throw WriteError(files[k].first, error);
    }
  }
  for (const Staged& s : staged) Forget(s.temporary);
}

void RemoveTemporaries() {
  gTemporaryMutex.lock();  // for good: the tool ends next
  for (const std::string& temporary : gTemporaries) unlink(temporary.c_str());
}

void WriteStandardOutput(std::string_view bytes) {
  if (!WriteAll(STDOUT_FILENO, bytes)) {
    throw ToolError(kExitFile, "cannot write standard output: " + ErrnoText(errno));
  }
}

}  // namespace ecc200::cli
