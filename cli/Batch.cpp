#include "Batch.h"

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
#include "Output.h"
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

// The state of the run, and of the window the workers share: the next
// chunk to take, and the lines refused.
struct TBatch {
  explicit TBatch(const TOptions& o) : options(o), format(o.format.value_or(TFormat::PNG)) {}

  const TOptions& options;
  const TFormat format;
  const TWindow* window = nullptr;
  // With --name data: the window's file names, and every name given so far.
  std::vector<std::string> names;
  std::unordered_set<std::string> usedNames;
  std::atomic<std::size_t> next{0};  // of the window's lines
  std::atomic<std::size_t> done{0};
  std::vector<TRefusal> refusals;  // of the window, in any order; guarded by mutex
  std::size_t linesBefore = 0;     // in the windows before
  std::size_t refused = 0;         // in the windows before
  std::atomic<std::size_t> written{0};
  std::atomic<bool> stopped{false};
  std::mutex mutex;  // guards refusals and fileError, and wakes the progress bar
  std::condition_variable finished;
  std::string fileError;
};

// Stops the batch at its first file error.
void Stop(TBatch& batch, const std::string& error) {
  std::lock_guard lock(batch.mutex);
  if (!batch.stopped.exchange(true)) batch.fileError = error;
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
    WriteFileAtomically(o.nameFromData ? o.outdir + "/" + batch.names[i]
                                       : FileName(o.outdir, lineNo, batch.format),
                        out);
    ++batch.written;
  } catch (const ToolError& e) {
    if (e.status() == kExitFile) return Stop(batch, e.what());
    std::lock_guard lock(batch.mutex);
    batch.refusals.push_back({lineNo, e.what()});
  }
}

void Work(TBatch& batch) {
  std::unique_ptr<TGbkConverter> converter;
  if (batch.options.gbk) converter = std::make_unique<TGbkConverter>();
  const std::size_t n = batch.window->Size();
  for (std::size_t start; !batch.stopped && (start = batch.next.fetch_add(kChunk)) < n;) {
    const std::size_t end = std::min(n, start + kChunk);
    for (std::size_t i = start; i < end && !batch.stopped; ++i)
      ProcessLine(batch, i, converter.get());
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
  while (batch.done < total && !batch.stopped) {
    DrawProgress(progress, batch.done, total);
    batch.finished.wait_for(lock, kProgressInterval);
  }
  std::fputs("\r\x1b[K", stderr);
}

// Encodes the lines of a window on all cores, with a progress bar when
// one is given.
void EncodeWindow(TBatch& batch, const TWindow& window, const std::optional<TProgress>& progress) {
  batch.window = &window;
  batch.next = 0;
  batch.done = 0;
  const std::size_t chunks = (window.Size() + kChunk - 1) / kChunk;
  const std::size_t threads =
      std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), chunks);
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
    std::fprintf(stderr, "ecc200: line %zu: %s\n", r.lineNo, r.reason.c_str());
  batch.refused += batch.refusals.size();
  batch.refusals.clear();
}

// The last lines: why the batch stopped, if it did, and the counts.
int ReportEnd(const TBatch& batch) {
  if (batch.stopped) std::fprintf(stderr, "ecc200: %s; batch stopped\n", batch.fileError.c_str());
  const std::size_t written = batch.written;
  std::fprintf(stderr, "ecc200: %zu %s written to %s, %zu %s refused\n", written,
               written == 1 ? "symbol" : "symbols", batch.options.outdir.c_str(), batch.refused,
               batch.refused == 1 ? "line" : "lines");
  if (batch.stopped) return kExitFile;
  return batch.refused > 0 ? kExitData : kExitOk;
}

void CreateOutdir(const std::string& outdir) {
  std::error_code ec;
  std::filesystem::create_directories(outdir, ec);
  if (ec) throw ToolError(kExitFile, "cannot create directory '" + outdir + "': " + ec.message());
}

// The file names of a window's lines for --name data, in line order: a
// name already given gets -2, -3, ... before its extension.
void NameLines(TBatch& batch, const TWindow& window) {
  batch.names.clear();
  const std::string extension = FormatExtension(batch.format);
  for (std::size_t i = 0; i < window.Size(); ++i) {
    const std::string stem = NameFromLine(window.Line(i));
    std::string name = stem + extension;
    for (std::size_t k = 2; !batch.usedNames.insert(name).second; ++k) {
      name = stem + "-" + std::to_string(k) + extension;
    }
    batch.names.push_back(std::move(name));
  }
}

}  // namespace

int RunBatch(const TOptions& options) {
  TLineReader reader(*options.batch);
  TWindow window;
  reader.ReadWindow(window);  // an unreadable input fails before the outdir is made
  CreateOutdir(options.outdir);
  if (options.gbk) TGbkConverter check;  // fail once, up front, when GBK is missing

  TBatch batch(options);
  const bool terminal = isatty(STDERR_FILENO);
  std::uint64_t bytesBefore = 0;
  while (window.Size() > 0) {
    std::optional<TProgress> progress;
    if (terminal && batch.linesBefore + window.Size() >= kLongBatch)
      progress = TProgress{batch.linesBefore, bytesBefore, reader.BytesRead(), reader.Size()};
    if (options.nameFromData) NameLines(batch, window);
    EncodeWindow(batch, window, progress);
    ReportRefusals(batch);
    if (batch.stopped) break;
    batch.linesBefore += window.Size();
    bytesBefore = reader.BytesRead();
    try {
      reader.ReadWindow(window);
    } catch (const ToolError& e) {
      Stop(batch, e.what());
      break;
    }
  }
  return ReportEnd(batch);
}

}  // namespace ecc200::cli
