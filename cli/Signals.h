// SPDX-License-Identifier: Apache-2.0
// SIGINT, SIGTERM and SIGHUP: the tool's temporary files are removed, the
// files already finished stay, and the tool ends with status 128 + N.
#pragma once

#include <exception>

namespace ecc200::cli {

// Blocks the three signals (in this thread and the threads it starts
// later) and starts a thread that waits for them. Call it once the
// arguments are read (a signal before then ends the tool, no file made yet),
// after SetGracefulStop for a batch.
// A signal ignored when the tool started (nohup) stays ignored. By default
// a signal removes the temporary files, says so on standard error and ends
// the tool at once.
void WatchSignals();

// While a batch runs, the first signal only sets StopSignal() and wakes
// WaitFd(): the batch stops after the lines its workers are writing and
// reports how far it got. A second signal ends the tool at once.
void SetGracefulStop(bool graceful);

// The signal that asked the tool to stop, or 0.
int StopSignal();

// A descriptor that becomes readable once a signal came, for poll(); -1
// before WatchSignals.
int WakeFd();

// "SIGINT", "SIGTERM", "SIGHUP".
const char* SignalName(int signal);

// Thrown by a read that a signal interrupted.
class TInterrupted : public std::exception {
 public:
  const char* what() const noexcept override { return "interrupted"; }
};

}  // namespace ecc200::cli
