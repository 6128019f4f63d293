// SPDX-License-Identifier: Apache-2.0
#include "Batch.h"

#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "Encoding.h"
#include "Explain.h"
#include "Input.h"
#include "LineReader.h"
#include "Message.h"
#include "Output.h"
#include "Signals.h"
#include "Text.h"
#include "ToolError.h"

namespace ecc200::cli {
namespace {

constexpr std::size_t kChunk = 64;        // lines a worker takes at a time
constexpr std::size_t kLongBatch = 1000;  // lines from which a terminal gets a progress bar
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

std::string FileName(const std::string& outdir, std::size_t lineNo, TFormat format) {
  char name[32];
  std::snprintf(name, sizeof name, "%06zu%s", lineNo, FormatExtension(format));
  return outdir + "/" + name;
}

struct TRefusal {
  std::size_t lineNo;
  std::string reason;
};

// Line numbers, as ranges of consecutive ones.
class TLineRanges {
 public:
  void Add(std::size_t lineNo) {
    if (!ranges_.empty() && ranges_.back().second + 1 == lineNo) {
      ++ranges_.back().second;
    } else {
      ranges_.emplace_back(lineNo, lineNo);
    }
  }
  void AddRange(std::size_t first, std::size_t last) {
    if (first > last) return;
    Add(first);
    ranges_.back().second = last;
  }
  bool Empty() const { return ranges_.empty(); }
  const std::vector<std::pair<std::size_t, std::size_t>>& Ranges() const { return ranges_; }

  // "line 5", "lines 1-69, 129-140"; endless: the last range runs to the
  // end of the input ("lines 70 to the end").
  std::string Text(bool endless = false) const {
    std::string text;
    for (std::size_t k = 0; k < ranges_.size(); ++k) {
      const auto [first, last] = ranges_[k];
      if (k > 0) text += ", ";
      text += std::to_string(first);
      if (endless && k + 1 == ranges_.size()) {
        text += " to the end";
      } else if (last != first) {
        text += '-';
        text += std::to_string(last);
      }
    }
    const bool one = ranges_.size() == 1 && ranges_[0].first == ranges_[0].second && !endless;
    return text.insert(0, one ? "line " : "lines ");
  }

 private:
  std::vector<std::pair<std::size_t, std::size_t>> ranges_;  // first, last; in order
};

constexpr std::size_t kNoLine = static_cast<std::size_t>(-1);

// The state of the run, and of the window the workers share: the next
// chunk to take, which lines are done, and the lines refused.
struct TBatch {
  explicit TBatch(const TOptions& o) : options(o), format(o.format.value_or(TFormat::PNG)) {}

  const TOptions& options;
  const TFormat format;
  std::optional<TFileId> input;  // the input file, when it is one
  const TWindow* window = nullptr;
  // With --name data: the window's file names, and every name given so
  // far as a 64-bit hash (8 bytes a line, where the names themselves took
  // up to 120), in sorted runs that halve in size from the first, so that a
  // window's run is merged in at a cost that grows as the log of the lines.
  std::vector<std::string> names;
  std::vector<std::vector<std::uint64_t>> usedNames;
  std::atomic<std::size_t> next{0};  // of the window's lines
  std::atomic<std::size_t> done{0};
  // Of each line of the window, 1 once written or refused; each element
  // set by the one worker that has the line, read after they are joined.
  std::vector<std::uint8_t> lineDone;
  // The window's lines from here on are not begun: the first line whose
  // file could not be written, or 0 after a signal.
  std::atomic<std::size_t> stopAt{kNoLine};
  std::vector<TRefusal> refusals;  // of the window, in any order; guarded by mutex
  std::size_t linesBefore = 0;     // in the windows before
  std::size_t refused = 0;         // in the windows before
  std::atomic<std::size_t> written{0};
  std::atomic<bool> stopped{false};
  std::mutex mutex;  // guards refusals and fileError, and wakes the progress bar
  std::condition_variable finished;
  std::string fileError;                 // of the first line that could not be written
  TLineRanges linesDone;                 // written or refused, in the whole input
  bool interrupted = false;              // by a signal
  bool readError = false;                // the input could not be read on
  int signal = 0;                        // that stopped the batch
  std::optional<std::size_t> lineCount;  // of the whole input, when counted
};

// Stops the batch at a line that cannot be written: the lines after it are
// not begun, those before it are finished.
void Stop(TBatch& batch, std::size_t i, const std::string& error) {
  std::lock_guard lock(batch.mutex);
  batch.stopped = true;
  if (i < batch.stopAt) {
    batch.stopAt = i;
    batch.fileError = error;
  }
  batch.finished.notify_all();
}

// Stops the batch for a signal: no line is begun any more.
void Interrupt(TBatch& batch) {
  std::lock_guard lock(batch.mutex);
  batch.stopped = true;
  batch.interrupted = true;
  batch.stopAt = 0;
  batch.finished.notify_all();
}

// A batch whose outdir holds its own input would replace the input with a
// line's symbol: that file is not written, and the batch stops there.
void RefuseToReplaceInput(const TBatch& batch, const std::string& path) {
  struct stat status;
  if (!batch.input || stat(path.c_str(), &status) != 0) return;
  if (TFileId{static_cast<std::uint64_t>(status.st_dev),
              static_cast<std::uint64_t>(status.st_ino)} == *batch.input) {
    throw ToolError(kExitFile, "cannot write '" + path + "': it is the batch's input");
  }
}

// Encodes and writes one line of the window; records a refusal, or stops
// the batch when the file cannot be written.
void ProcessLine(TBatch& batch, std::size_t i, TGbkConverter* converter) {
  const TOptions& o = batch.options;
  const std::size_t lineNo = batch.window->LineNo(i);
  try {
    const TData data = PrepareData(batch.window->Line(i), true, o, converter);
    const std::string& bytes = data.bytes;
    std::string out;
    if (batch.format == TFormat::Codewords) {
      out = CodewordListing(ExplainSymbol(bytes, data.options), bytes);
    } else {
      out = Render(batch.format, EncodeSymbol(bytes, data.options), o.style, false);
    }
    const std::string path =
        o.nameFromData ? o.outdir + "/" + batch.names[i] : FileName(o.outdir, lineNo, batch.format);
    RefuseToReplaceInput(batch, path);
    WriteFileAtomically(path, out);
    ++batch.written;
  } catch (const ToolError& e) {
    if (e.status() == kExitFile) return Stop(batch, i, e.what());
    std::lock_guard lock(batch.mutex);
    batch.refusals.push_back({lineNo, e.what()});
  }
  batch.lineDone[i] = 1;
}

void Work(TBatch& batch) {
  std::unique_ptr<TGbkConverter> converter;
  if (batch.options.gbk) converter = std::make_unique<TGbkConverter>();
  const std::size_t n = batch.window->Size();
  for (std::size_t start;
       (start = batch.next.fetch_add(kChunk)) < std::min(n, batch.stopAt.load());) {
    const std::size_t end = std::min(n, start + kChunk);
    for (std::size_t i = start; i < end && i < batch.stopAt; ++i) {
      if (StopSignal() != 0) {
        Interrupt(batch);
        break;
      }
      ProcessLine(batch, i, converter.get());
    }
    if (batch.done.fetch_add(end - start) + (end - start) == n) {
      std::lock_guard lock(batch.mutex);
      batch.finished.notify_all();
    }
  }
}

// Where the progress bar stands: the total is known for a regular file
// only, so it counts lines and, for a file, shows the fraction read.
struct TProgress {
  std::size_t linesBefore;
  std::uint64_t bytesBefore;  // read before the window
  std::uint64_t bytesAfter;   // read with the window
  std::optional<std::uint64_t> size;
};

void DrawProgress(const TProgress& p, std::size_t done, std::size_t windowLines) {
  const std::size_t lines = p.linesBefore + done;
  if (!p.size || *p.size == 0) {
    std::fprintf(stderr, "\r%zu lines", lines);
  } else {
    constexpr int kWidth = 40;
    // The window's bytes shared out evenly over its lines.
    const std::uint64_t window = p.bytesAfter - p.bytesBefore;
    const std::uint64_t bytes = std::min(*p.size, p.bytesBefore + window * done / windowLines);
    const int filled = static_cast<int>(bytes * kWidth / *p.size);
    const int percent = static_cast<int>(bytes * 100 / *p.size);
    std::fprintf(stderr, "\r[%s%s] %3d%% %zu lines", std::string(filled, '#').c_str(),
                 std::string(kWidth - filled, '.').c_str(), percent, lines);
  }
  std::fflush(stderr);
}

// Shows a progress bar until the workers are done with the window or the
// batch stopped, then clears its line.
void ShowProgress(TBatch& batch, const TProgress& progress) {
  const std::size_t total = batch.window->Size();
  std::unique_lock lock(batch.mutex);
  while (batch.done < total && !batch.stopped && StopSignal() == 0) {
    DrawProgress(progress, batch.done, total);
    batch.finished.wait_for(lock, kProgressInterval);
  }
  std::fputs("\r\x1b[K", stderr);
}

// The cores this process may run on: its affinity mask (taskset, cgroups'
// cpusets), which hardware_concurrency() does not see, counting every core
// of the machine instead.
std::size_t UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return static_cast<std::size_t>(n);
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

// Encodes the lines of a window on the cores the process may use, with a
// progress bar when one is given.
void EncodeWindow(TBatch& batch, const TWindow& window, const std::optional<TProgress>& progress) {
  batch.window = &window;
  batch.next = 0;
  batch.done = 0;
  batch.lineDone.assign(window.Size(), 0);
  const std::size_t chunks = (window.Size() + kChunk - 1) / kChunk;
  static const std::size_t cores = UsableCores();
  const std::size_t threads = std::min(cores, chunks);
  std::vector<std::thread> workers;
  for (std::size_t t = 1; t < threads; ++t) workers.emplace_back(Work, std::ref(batch));
  if (progress) {
    workers.emplace_back(Work, std::ref(batch));
    ShowProgress(batch, *progress);
  } else if (threads > 0) {
    Work(batch);
  }
  for (std::thread& w : workers) w.join();
}

// Names the window's refused lines in order, and counts them.
void ReportRefusals(TBatch& batch) {
  std::sort(batch.refusals.begin(), batch.refusals.end(),
            [](const TRefusal& a, const TRefusal& b) { return a.lineNo < b.lineNo; });
  for (const TRefusal& r : batch.refusals)
    PrintMessage("line " + std::to_string(r.lineNo) + ": " + r.reason);
  batch.refused += batch.refusals.size();
  batch.refusals.clear();
}

// Adds the window's finished lines to the run's.
void RecordDone(TBatch& batch) {
  for (std::size_t i = 0; i < batch.window->Size(); ++i) {
    if (batch.lineDone[i]) batch.linesDone.Add(batch.window->LineNo(i));
  }
}

// The lines not written (and not refused): those of the input that are not
// done, up to its end when it was counted.
TLineRanges LinesLeft(const TBatch& batch) {
  TLineRanges left;
  std::size_t next = 1;
  for (const auto& [first, last] : batch.linesDone.Ranges()) {
    left.AddRange(next, first - 1);
    next = last + 1;
  }
  if (batch.lineCount) {
    left.AddRange(next, *batch.lineCount);
  } else {
    left.AddRange(next, next);  // shown as "N to the end"
  }
  return left;
}

// The last lines: why the batch stopped, if it did, the counts and, after a
// stop, which lines were done and which were not written.
int ReportEnd(const TBatch& batch) {
  if (!batch.fileError.empty()) PrintMessage(batch.fileError + "; batch stopped");
  if (batch.signal != 0) {
    PrintMessage(std::string("interrupted by ") + SignalName(batch.signal) + "; batch stopped");
  }
  const std::size_t written = batch.written;
  PrintMessage(std::to_string(written) + (written == 1 ? " symbol" : " symbols") + " written to " +
               batch.options.outdir + ", " + std::to_string(batch.refused) +
               (batch.refused == 1 ? " line" : " lines") + " refused");
  if (batch.stopped) {
    const TLineRanges left = LinesLeft(batch);
    const std::string done = batch.linesDone.Empty()
                                 ? "no line done"
                                 : batch.linesDone.Text() + " done (written, or refused as named)";
    if (!left.Empty()) PrintMessage(done + "; " + left.Text(!batch.lineCount) + " not written");
  }
  if (batch.signal != 0) return 128 + batch.signal;
  if (batch.stopped) return kExitFile;
  return batch.refused > 0 ? kExitData : kExitOk;
}

// Counts the lines of the rest of a regular file (a pipe may never end),
// for the report of a stopped batch.
void CountRest(TBatch& batch, TLineReader& reader) {
  if (!reader.Size()) return;
  try {
    TWindow rest;
    std::size_t lines = batch.linesBefore;
    for (reader.ReadWindow(rest); rest.Size() > 0; reader.ReadWindow(rest)) lines += rest.Size();
    batch.lineCount = lines;
  } catch (const std::exception&) {
  }
}

void CreateOutdir(const std::string& outdir) {
  std::error_code ec;
  std::filesystem::create_directories(outdir, ec);
  if (ec) throw ToolError(kExitFile, "cannot create directory '" + outdir + "': " + ec.message());
}

// FNV-1a, 64 bits: two of n names share a hash with a chance of about
// n^2 / 2^65 (a million lines: 3 in 10^8), and then only get a needless -2.
std::uint64_t NameHash(std::string_view name) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return h;
}

// The file names of a window's lines for --name data, in line order: a
// name already given gets -2, -3, ... before its extension.
void NameLines(TBatch& batch, const TWindow& window) {
  batch.names.clear();
  const std::string extension = FormatExtension(batch.format);
  std::unordered_set<std::uint64_t> inWindow;  // of this window
  const auto used = [&](std::uint64_t h) {
    return inWindow.contains(h) ||
           std::any_of(batch.usedNames.begin(), batch.usedNames.end(), [&](const auto& run) {
             return std::binary_search(run.begin(), run.end(), h);
           });
  };
  std::vector<std::uint64_t> run;
  for (std::size_t i = 0; i < window.Size(); ++i) {
    const std::string stem = NameFromLine(window.Line(i));
    std::string name = stem + extension;
    for (std::size_t k = 2; used(NameHash(name)); ++k) {
      name = stem + "-" + std::to_string(k) + extension;
    }
    inWindow.insert(NameHash(name));
    run.push_back(NameHash(name));
    batch.names.push_back(std::move(name));
  }
  std::sort(run.begin(), run.end());
  std::vector<std::vector<std::uint64_t>>& runs = batch.usedNames;
  runs.push_back(std::move(run));
  while (runs.size() >= 2 && runs[runs.size() - 2].size() <= 2 * runs.back().size()) {
    std::vector<std::uint64_t> merged(runs[runs.size() - 2].size() + runs.back().size());
    std::merge(runs[runs.size() - 2].begin(), runs[runs.size() - 2].end(), runs.back().begin(),
               runs.back().end(), merged.begin());
    runs.pop_back();
    runs.back() = std::move(merged);
  }
}

}  // namespace

int RunBatch(const TOptions& options) {
  TBatch batch(options);
  TLineReader reader(*options.batch);
  batch.input = reader.Id();
  TWindow window;
  try {
    reader.ReadWindow(window);  // an unreadable input fails before the outdir is made
  } catch (const TInterrupted&) {
    batch.stopped = batch.interrupted = true;
  }
  if (!batch.stopped) {
    CreateOutdir(options.outdir);
    if (options.gbk) TGbkConverter check;  // fail once, up front, when GBK is missing
  }

  const bool terminal = isatty(STDERR_FILENO);
  std::uint64_t bytesBefore = 0;
  while (!batch.stopped && window.Size() > 0) {
    std::optional<TProgress> progress;
    if (terminal && batch.linesBefore + window.Size() >= kLongBatch)
      progress = TProgress{batch.linesBefore, bytesBefore, reader.BytesRead(), reader.Size()};
    if (options.nameFromData) NameLines(batch, window);
    EncodeWindow(batch, window, progress);
    ReportRefusals(batch);
    RecordDone(batch);
    batch.linesBefore += window.Size();
    if (batch.stopped) break;
    bytesBefore = reader.BytesRead();
    try {
      reader.ReadWindow(window);
    } catch (const TInterrupted&) {
      batch.stopped = batch.interrupted = true;
    } catch (const ToolError& e) {
      batch.readError = true;
      Stop(batch, 0, e.what());
    }
  }
  if (batch.interrupted) batch.signal = StopSignal();
  if (batch.stopped && !batch.interrupted && !batch.readError) CountRest(batch, reader);
  return ReportEnd(batch);
}

}  // namespace ecc200::cli
