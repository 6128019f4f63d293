#include "Batch.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "Encoding.h"
#include "Input.h"
#include "Output.h"
#include "Render.h"
#include "ToolError.h"

namespace ecc200::cli {
namespace {

constexpr std::size_t kChunk = 64;        // lines a worker takes at a time
constexpr std::size_t kLongBatch = 1000;  // lines from which a terminal gets a progress bar
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

// The lines of text without their line feeds, and without the carriage
// return of a CR LF ending. Text after the last line feed is a line too.
std::vector<std::string_view> SplitLines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::string FileName(const std::string& outdir, std::size_t lineNo, TFormat format) {
  char name[32];
  std::snprintf(name, sizeof name, "%06zu%s", lineNo, FormatExtension(format));
  return outdir + "/" + name;
}

// The state the workers share: the next chunk to take, and what each line
// came to.
struct TBatch {
  TBatch(const TOptions& o, std::vector<std::string_view> l)
      : options(o),
        format(o.format.value_or(TFormat::PNG)),
        lines(std::move(l)),
        refusals(lines.size()) {}

  const TOptions& options;
  const TFormat format;
  const std::vector<std::string_view> lines;
  std::vector<std::string> refusals;  // per line; empty when written
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> done{0};
  std::atomic<std::size_t> written{0};
  std::atomic<bool> stopped{false};
  std::mutex mutex;  // guards fileError and wakes the progress bar
  std::condition_variable finished;
  std::string fileError;
};

// Encodes and writes one line; records a refusal, or stops the batch when
// the file cannot be written.
void ProcessLine(TBatch& batch, std::size_t i, TGbkConverter* converter) {
  const TOptions& o = batch.options;
  try {
    const std::string data =
        converter ? converter->Convert(batch.lines[i]) : std::string(batch.lines[i]);
    const TSymbol symbol = EncodeSymbol(data, o.sizeChoice, o.rect);
    WriteFileAtomically(FileName(o.outdir, i + 1, batch.format),
                        Render(batch.format, symbol, o.style, false));
    ++batch.written;
  } catch (const ToolError& e) {
    if (e.status() != kExitFile) {
      batch.refusals[i] = e.what();
      return;
    }
    std::lock_guard lock(batch.mutex);
    if (!batch.stopped.exchange(true)) batch.fileError = e.what();
  }
}

void Work(TBatch& batch) {
  std::unique_ptr<TGbkConverter> converter;
  if (batch.options.gbk) converter = std::make_unique<TGbkConverter>();
  const std::size_t n = batch.lines.size();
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

void DrawProgress(std::size_t done, std::size_t total) {
  constexpr int kWidth = 40;
  const int filled = static_cast<int>(done * kWidth / total);
  std::fprintf(stderr, "\r[%s%s] %zu/%zu", std::string(filled, '#').c_str(),
               std::string(kWidth - filled, '.').c_str(), done, total);
  std::fflush(stderr);
}

// Shows a progress bar until the workers are done or the batch stopped.
void ShowProgress(TBatch& batch) {
  const std::size_t total = batch.lines.size();
  std::unique_lock lock(batch.mutex);
  while (batch.done < total && !batch.stopped) {
    DrawProgress(batch.done, total);
    batch.finished.wait_for(lock, kProgressInterval);
  }
  std::fputs("\r\x1b[K", stderr);
}

}  // namespace

int RunBatch(const TOptions& options) {
  const std::string text = ReadBytes(*options.batch, std::numeric_limits<std::size_t>::max() - 1);
  std::error_code ec;
  std::filesystem::create_directories(options.outdir, ec);
  if (ec)
    throw ToolError(kExitFile, "cannot create directory '" + options.outdir + "': " + ec.message());
  if (options.gbk) TGbkConverter check;  // fail once, up front, when GBK is missing

  TBatch batch(options, SplitLines(text));

  const std::size_t chunks = (batch.lines.size() + kChunk - 1) / kChunk;
  const std::size_t threads =
      std::min<std::size_t>(std::max(1u, std::thread::hardware_concurrency()), chunks);
  std::vector<std::thread> workers;
  for (std::size_t t = 1; t < threads; ++t) workers.emplace_back(Work, std::ref(batch));
  if (batch.lines.size() >= kLongBatch && isatty(STDERR_FILENO)) {
    workers.emplace_back(Work, std::ref(batch));
    ShowProgress(batch);
  } else if (threads > 0) {
    Work(batch);
  }
  for (std::thread& w : workers) w.join();

  std::size_t refused = 0;
  for (std::size_t i = 0; i < batch.refusals.size(); ++i) {
    if (batch.refusals[i].empty()) continue;
    ++refused;
    std::fprintf(stderr, "ecc200: line %zu: %s\n", i + 1, batch.refusals[i].c_str());
  }
  if (batch.stopped) std::fprintf(stderr, "ecc200: %s; batch stopped\n", batch.fileError.c_str());
  const std::size_t written = batch.written;
  std::fprintf(stderr, "ecc200: %zu %s written to %s, %zu %s refused\n", written,
               written == 1 ? "symbol" : "symbols", options.outdir.c_str(), refused,
               refused == 1 ? "line" : "lines");
  if (batch.stopped) return kExitFile;
  return refused > 0 ? kExitData : kExitOk;
}

}  // namespace ecc200::cli
