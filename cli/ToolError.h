// SPDX-License-Identifier: Apache-2.0
// Failures of the command-line tool and the exit status each one ends with.
#pragma once

#include <stdexcept>
#include <string>

#include "Message.h"

namespace ecc200::cli {

enum ExitStatus : int {
  kExitOk = 0,
  kExitData = 1,   // the data cannot be encoded (too long, not convertible to GBK)
  kExitUsage = 2,  // bad arguments
  kExitFile = 3,   // a file or stream that cannot be read or written
  kExitDraw = 4,   // the drawing library (cairo, for explain PNGs) missing or failing
};

// A failure that the tool reports as one line on standard error before it
// exits with status(). The message is kept Printable, so that a NUL byte it
// quotes from the data (what() is a C string) does not cut it short.
class ToolError : public std::runtime_error {
 public:
  ToolError(ExitStatus status, const std::string& message)
      : std::runtime_error(Printable(message)), status_(status) {}
  ExitStatus status() const noexcept { return status_; }

 private:
  ExitStatus status_;
};

}  // namespace ecc200::cli
