// SPDX-License-Identifier: Apache-2.0
#include "Output.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>
#include <system_error>

#include "ToolError.h"

namespace ecc200::cli {
namespace {

std::atomic<unsigned> gTemporaryCount{0};

// The temporary files that exist, for RemoveTemporaries. A name is added
// under the lock with the file's creation, so that no file is made that the
// removal misses; a sequence is renamed into place under it too, so that a
// removal finds it either all in place or not begun.
std::mutex gTemporaryMutex;
std::set<std::string> gTemporaries;

void Forget(const std::string& temporary) {
  std::lock_guard lock(gTemporaryMutex);
  gTemporaries.erase(temporary);
}

std::string ErrnoText(int error) {
  return std::error_code(error, std::generic_category()).message();
}

ToolError WriteError(const std::string& path, int error) {
  return ToolError(kExitFile, "cannot write '" + path + "': " + ErrnoText(error));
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

std::string Directory(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// A hidden name in path's directory, made after path: ".NAME.KIND1234-5".
std::string HiddenName(const std::string& path, const char* kind) {
  const auto slash = path.rfind('/');
  const std::string dir = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  char suffix[48];
  std::snprintf(suffix, sizeof suffix, ".%s%ld-%u", kind, static_cast<long>(getpid()),
                gTemporaryCount++);
  return dir + "." + base + suffix;
}

// Creates a new hidden file beside target, with the permissions a new file
// of the user gets. Returns its descriptor, or -1.
int CreateTemporary(const std::string& target, std::string& temporary) {
  std::lock_guard lock(gTemporaryMutex);
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = HiddenName(target, "tmp");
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
// itself when it is no link or leads nowhere. A link in a sticky,
// world-writable directory (/tmp) is followed only when it belongs to the
// user or to the directory's owner, as the kernel's protected_symlinks rule
// has it: another user may have planted it there. (The links among the
// directories of the path are the kernel's to follow, and to refuse.)
std::string ResolveLinks(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat link {};
    if (lstat(current.c_str(), &link) != 0) return path;  // leads nowhere
    if (!S_ISLNK(link.st_mode)) return current;
    const std::string dir = Directory(current);
    struct stat parent {};
    if (stat(dir.c_str(), &parent) == 0 && (parent.st_mode & S_ISVTX) &&
        (parent.st_mode & S_IWOTH) && link.st_uid != geteuid() && link.st_uid != parent.st_uid) {
      throw ToolError(kExitFile, "cannot write '" + path + "': will not follow the link '" +
                                     current +
                                     "', another user's in a sticky, world-writable directory");
    }
    char to[PATH_MAX];
    const ssize_t n = readlink(current.c_str(), to, sizeof to);
    if (n < 0 || n == static_cast<ssize_t>(sizeof to)) return path;
    const std::string next(to, static_cast<std::size_t>(n));
    current = next.starts_with('/') ? next : dir + "/" + next;
  }
  throw WriteError(path, ELOOP);
}

// Gives the new file (still empty) the mode of the file it replaces, and
// its owner where the user may; a new name keeps the user's defaults.
void KeepMode(int fd, const std::string& target) {
  struct stat old {};
  if (stat(target.c_str(), &old) != 0 || !S_ISREG(old.st_mode)) return;
  if (old.st_uid != geteuid() || old.st_gid != getegid()) {
    [[maybe_unused]] const int ignored = fchown(fd, old.st_uid, old.st_gid);
  }
  fchmod(fd, old.st_mode & 07777);
}

// Writes bytes to a new temporary file beside target; returns its name.
// Leaves nothing behind when it throws.
std::string Stage(const std::string& path, const std::string& target, std::string_view bytes) {
  std::string temporary;
  const int fd = CreateTemporary(target, temporary);
  if (fd < 0) throw WriteError(path, errno);
  KeepMode(fd, target);
  int error = WriteAll(fd, bytes) ? 0 : errno;
  if (close(fd) != 0 && error == 0) error = errno;
  if (error != 0) {
    unlink(temporary.c_str());
    Forget(temporary);
    throw WriteError(path, error);
  }
  return temporary;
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
  const std::string temporary = Stage(path, target, bytes);
  const int error = rename(temporary.c_str(), target.c_str()) != 0 ? errno : 0;
  if (error != 0) unlink(temporary.c_str());
  Forget(temporary);
  if (error != 0) throw WriteError(path, error);
}

void WriteFilesAtomically(const std::vector<std::pair<std::string, std::string>>& files) {
  struct Staged {
    std::string path, target, temporary;
    std::string backup;   // the old file's second name while the new ones go in
    bool linked = false;  // the backup is a hard link; else the old file renamed
  };
  std::vector<Staged> staged;
  const auto discard = [&] {
    for (const Staged& s : staged) {
      unlink(s.temporary.c_str());
      Forget(s.temporary);
    }
  };
  // Every target checked before anything is written.
  for (const auto& [path, bytes] : files) {
    if (IsSpecialFile(path)) {
      throw ToolError(kExitFile, "cannot write '" + path + "': not a regular file");
    }
    Staged s{path, ResolveLinks(path), {}, {}, false};
    struct stat st {};
    if (stat(s.target.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) throw WriteError(path, EISDIR);
    staged.push_back(std::move(s));
  }
  for (std::size_t k = 0; k < staged.size(); ++k) {
    try {
      staged[k].temporary = Stage(staged[k].path, staged[k].target, files[k].second);
    } catch (const ToolError&) {
      staged.resize(k);
      discard();
      throw;
    }
  }
  // Into place, each old file kept under a second name until all the new
  // ones are in; on a failure the old ones go back. Under the lock, so
  // that a signal finds all of it done or none.
  std::lock_guard lock(gTemporaryMutex);
  const auto restore = [&](std::size_t count) {
    for (std::size_t j = count; j-- > 0;) {
      if (staged[j].backup.empty()) {
        unlink(staged[j].target.c_str());
      } else {
        rename(staged[j].backup.c_str(), staged[j].target.c_str());
      }
    }
  };
  for (std::size_t k = 0; k < staged.size(); ++k) {
    Staged& s = staged[k];
    int error = 0;
    if (access(s.target.c_str(), F_OK) == 0) {
      s.backup = HiddenName(s.target, "old");
      s.linked = link(s.target.c_str(), s.backup.c_str()) == 0;
      if (!s.linked && rename(s.target.c_str(), s.backup.c_str()) != 0) error = errno;
    }
    if (error == 0 && rename(s.temporary.c_str(), s.target.c_str()) != 0) {
      error = errno;
      if (s.linked) {
        unlink(s.backup.c_str());
      } else if (!s.backup.empty()) {
        rename(s.backup.c_str(), s.target.c_str());
      }
    }
    if (error != 0) {
      restore(k);
      for (std::size_t j = k; j < staged.size(); ++j) unlink(staged[j].temporary.c_str());
      for (const Staged& t : staged) gTemporaries.erase(t.temporary);
      throw WriteError(s.path, error);
    }
  }
  for (const Staged& s : staged) {
    if (!s.backup.empty()) unlink(s.backup.c_str());
    gTemporaries.erase(s.temporary);
  }
}

TStreamedFile::TStreamedFile(const std::string& path) : path_(path) {
  if (IsSpecialFile(path)) {
    fd_ = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd_ < 0) throw WriteError(path, errno);
    return;
  }
  target_ = ResolveLinks(path);
  struct stat st {};
  if (stat(target_.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) throw WriteError(path, EISDIR);
  fd_ = CreateTemporary(target_, temporary_);
  if (fd_ < 0) throw WriteError(path, errno);
  KeepMode(fd_, target_);
}

TStreamedFile::~TStreamedFile() {
  if (fd_ >= 0) close(fd_);
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    Forget(temporary_);
  }
}

void TStreamedFile::Write(std::string_view bytes) {
  if (fd_ < 0 || !WriteAll(fd_, bytes)) throw WriteError(path_, fd_ < 0 ? EBADF : errno);
}

void TStreamedFile::Commit() {
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) throw WriteError(path_, errno);
  if (temporary_.empty()) return;
  const int error = rename(temporary_.c_str(), target_.c_str()) != 0 ? errno : 0;
  if (error != 0) throw WriteError(path_, error);  // the destructor removes the temporary
  Forget(temporary_);
  temporary_.clear();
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
