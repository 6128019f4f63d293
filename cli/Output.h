// SPDX-License-Identifier: Apache-2.0
// Writing the finished output, whole or not at all.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ecc200::cli {

// Writes bytes to a temporary file beside path and renames it to path, so
// that path holds either what it held before or all of bytes, never a part.
// A replaced file's mode (and owner, where the user may) stays. A symbolic
// link is followed (the link stays), unless another user planted it in a
// sticky, world-writable directory; a device or a FIFO is written in place. Throws
// ToolError(kExitFile) and leaves no temporary file behind on failure. Several threads may write
// different paths at once.
void WriteFileAtomically(const std::string& path, std::string_view bytes);

// Writes several files as one: every target checked, each written to a
// temporary file, then all renamed into place with each old file kept under
// a second name until the last is in, so that after a failure every path
// holds what it held before.
void WriteFilesAtomically(const std::vector<std::pair<std::string, std::string>>& files);

// A file written as it goes, whole or not at all: the bytes go to a
// temporary file beside path as they come, renamed to path by Commit; one
// destroyed before Commit (an error, a signal through RemoveTemporaries)
// leaves path as it was and no temporary behind. A device or a FIFO is
// written in place.
class TStreamedFile {
 public:
  // Checks path and creates the temporary file; throws ToolError(kExitFile).
  explicit TStreamedFile(const std::string& path);
  ~TStreamedFile();
  TStreamedFile(const TStreamedFile&) = delete;
  TStreamedFile& operator=(const TStreamedFile&) = delete;

  void Write(std::string_view bytes);  // throws ToolError(kExitFile)
  void Commit();                       // throws ToolError(kExitFile)

 private:
  std::string path_, target_, temporary_;  // temporary_ empty when written in place
  int fd_ = -1;
};

// Removes every temporary file that the functions above have made and not
// yet renamed or removed, and keeps any more from being made: for a tool
// about to end on a signal. Safe from any thread that is not writing.
void RemoveTemporaries();

// Throws ToolError(kExitFile) when standard output cannot take the bytes.
void WriteStandardOutput(std::string_view bytes);

}  // namespace ecc200::cli
