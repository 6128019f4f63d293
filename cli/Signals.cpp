// SPDX-License-Identifier: Apache-2.0
#include "Signals.h"

#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>

#include "Output.h"

namespace ecc200::cli {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<int> gSignal{0};
std::atomic<bool> gGraceful{false};
int gWake[2] = {-1, -1};
sigset_t gWatched;

// The thread that takes the signals: an ordinary thread, not a handler, so
// that it may lock, unlink and write as it likes.
void Watch() {
  for (;;) {
    int signal = 0;
    if (sigwait(&gWatched, &signal) != 0) continue;
    const bool first = gSignal.exchange(signal) == 0;
    if (first && gGraceful) {
      const char byte = 1;
      [[maybe_unused]] const ssize_t n = write(gWake[1], &byte, 1);
      continue;
    }
    RemoveTemporaries();  // holds on to the files' lock: none is made after
    const std::string message = std::string("ecc200: interrupted by ") + SignalName(signal) + "\n";
    [[maybe_unused]] const ssize_t m = write(STDERR_FILENO, message.data(), message.size());
    _exit(128 + signal);
  }
}

}  // namespace

void WatchSignals() {
  sigemptyset(&gWatched);
  for (int signal : kSignals) {
    struct sigaction old {};
    if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;
    sigaddset(&gWatched, signal);
  }
  if (pipe2(gWake, O_CLOEXEC) != 0) gWake[0] = gWake[1] = -1;
  pthread_sigmask(SIG_BLOCK, &gWatched, nullptr);
  std::thread(Watch).detach();
}

void SetGracefulStop(bool graceful) { gGraceful = graceful; }

int StopSignal() { return gSignal.load(std::memory_order_relaxed); }

int WakeFd() { return gWake[0]; }

const char* SignalName(int signal) {
  switch (signal) {
    case SIGINT:
      return "SIGINT";
    case SIGTERM:
      return "SIGTERM";
    case SIGHUP:
      return "SIGHUP";
  }
  return "a signal";
}

}  // namespace ecc200::cli
