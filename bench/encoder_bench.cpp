// SPDX-License-Identifier: Apache-2.0
// EncodeECC200 and Encode (automatic encodation) against the peer encoders
// installed from Debian, side by side.
//
// Six payloads; for each, ours and every peer encode the same bytes to a
// module matrix through their own C or C++ API (no image file, no
// rendering beyond what an API cannot skip). Each run reports the symbol
// chosen (label and rows/cols counters) and the heap use of one encoding
// (allocs, alloc_bytes, peak_bytes: every malloc of the process is counted,
// operator new included). A summary after the run gives the ratio of the
// fastest peer's time to EncodeECC200's, and of zint's default mode (its
// shortest encodation) to Encode's with the scheme chosen automatically, and
// EncodeECC200 beside its limits: the check codewords alone, the matrix alone
// (placement and symbol of the finished stream) and a copy of the symbol's
// bytes. Last, a symbol drawn: Encode and Render to a PNG in memory against
// zint encoding and writing the same PNG (8 pixels a module, a quiet zone of
// 2 modules) to a file on tmpfs, zint 2.11 having no way to write PNG to
// memory.
//
//   build/bin/encoder_bench                     # everything
//   build/bin/encoder_bench --benchmark_filter=Url100
#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <benchmark/benchmark.h>
#include <dmtx.h>
#include <malloc.h>
#include <unistd.h>
#include <zint.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <map>
#include <memory>
#include <random>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "ECC200.h"
#include "Encode.h"
#include "Render.h"

// ---------------------------------------------------------------------------
// Heap accounting: malloc and friends are interposed and forwarded to glibc.

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
void* __libc_memalign(std::size_t, std::size_t);
}

namespace {

struct HeapCounters {
  bool on = false;  // counting only while ReportHeap measures, not while timing
  std::uint64_t allocs = 0;
  std::uint64_t bytes = 0;  // requested, summed over allocations
  std::int64_t live = 0;    // usable bytes now held (as malloc rounds them)
  std::int64_t peak = 0;    // highest `live` while counting
};
HeapCounters gHeap;

void Count(void* p, std::size_t requested) {
  if (p == nullptr || !gHeap.on) return;
  ++gHeap.allocs;
  gHeap.bytes += requested;
  gHeap.live += static_cast<std::int64_t>(malloc_usable_size(p));
  gHeap.peak = std::max(gHeap.peak, gHeap.live);
}

void Uncount(void* p) {
  if (p != nullptr && gHeap.on) gHeap.live -= static_cast<std::int64_t>(malloc_usable_size(p));
}

}  // namespace

extern "C" {
void* malloc(std::size_t n) {
  void* p = __libc_malloc(n);
  Count(p, n);
  return p;
}
void* calloc(std::size_t count, std::size_t n) {
  void* p = __libc_calloc(count, n);
  Count(p, count * n);
  return p;
}
void* realloc(void* old, std::size_t n) {
  Uncount(old);
  void* p = __libc_realloc(old, n);
  if (p == nullptr && old != nullptr && n != 0) {  // failed: old block stays
    if (gHeap.on) gHeap.live += static_cast<std::int64_t>(malloc_usable_size(old));
    return p;
  }
  Count(p, n);
  return p;
}
void free(void* p) {
  Uncount(p);
  __libc_free(p);
}
void* memalign(std::size_t alignment, std::size_t n) {
  void* p = __libc_memalign(alignment, n);
  Count(p, n);
  return p;
}
void* aligned_alloc(std::size_t alignment, std::size_t n) { return memalign(alignment, n); }
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
  void* p = memalign(alignment, n);
  if (p == nullptr) return 12;  // ENOMEM
  *out = p;
  return 0;
}
}

namespace {

// Heap use of one call of `encode`, measured outside the timed loop: the
// blocks allocated, the bytes asked for, and the most bytes held at once
// beyond what was held before the call (the result the call leaves behind
// included).
template <typename F>
void ReportHeap(benchmark::State& state, F&& encode) {
  encode();  // warm: lazy initialisation inside a library is not counted
  gHeap = HeapCounters{};
  gHeap.on = true;
  encode();
  gHeap.on = false;
  state.counters["allocs"] = static_cast<double>(gHeap.allocs);
  state.counters["alloc_bytes"] = static_cast<double>(gHeap.bytes);
  state.counters["peak_bytes"] = static_cast<double>(gHeap.peak);
}

void ReportSymbol(benchmark::State& state, int rows, int cols) {
  state.counters["rows"] = rows;
  state.counters["cols"] = cols;
  state.SetLabel(std::to_string(rows) + "x" + std::to_string(cols));
}

// ---------------------------------------------------------------------------
// Payloads.

struct Payload {
  const char* name;
  std::string text;
};

// Printable ASCII (32 to 126) or digits from a fixed seed; the raw generator
// output is reduced directly so that the bytes are the same with every
// standard library.
std::string RandomText(std::size_t length, unsigned first, unsigned count) {
  std::mt19937 random(20240605u);
  std::string text(length, ' ');
  for (char& c : text) c = static_cast<char>(first + random() % count);
  return text;
}

const std::vector<Payload>& Payloads() {
  static const std::vector<Payload> payloads = {
      {"HelloWorld", "Hello, world"},
      {"Url100",
       "https://example.com/item?id=1234567890&lot=ABCDEF&exp=2027-12-31&serial="
       "00012345678901234567890XYZ42"},
      {"Letters1558", std::string(1558, 'A')},
      {"Printable1500", RandomText(1500, 32, 95)},
      {"Digits3000", RandomText(3000, '0', 10)},
      // Lower-case prose with some digits and punctuation: ground for the
      // Text scheme, where ASCII alone needs a larger symbol.
      {"Lowercase200",
       "please leave the parcel at the side door of no. 42 if nobody answers; "
       "the code for the gate is 7781. call ahead on weekdays between 9 and 5, "
       "thank you! order ref: ab-20240605-xy, three boxes, fragile."},
  };
  return payloads;
}

// ---------------------------------------------------------------------------
// The encoders. Each runs one encoding per iteration and keeps its result
// alive until the next, as a caller that uses the matrix would.

// EncodeECC200 as a caller uses it ("Ours": the fastest kernel this
// processor has), or with one kernel forced ("Ours<kernel>").
void Ours(benchmark::State& state, const std::string& text, ecc200::TKernel kernel) {
  const ecc200::TByteArray data(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  ecc200::TByteArray matrix;
  std::int32_t cols = 0;
  std::int32_t rows = 0;
  for (auto _ : state) {
    ecc200::EncodeECC200(data, 0, false, matrix, cols, rows, kernel);
    benchmark::DoNotOptimize(matrix.data());
  }
  ReportSymbol(state, rows, cols);
  ReportHeap(state, [&] {
    ecc200::TByteArray m;
    ecc200::EncodeECC200(data, 0, false, m, cols, rows, kernel);
  });
}

// What EncodeECC200 cannot go below, on the symbol it chooses for the
// payload: the check codewords alone (AddErrorCorrection of the data
// codewords), the matrix alone (PlaceModules and BuildSymbol of the finished
// codeword stream), and, as the floor of any encoder's output, a copy of
// rows x cols bytes.
enum class Limit { Checks, Matrix, Copy };

void LimitOf(benchmark::State& state, const std::string& text, Limit limit) {
  const ecc200::TByteArray data(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  ecc200::TByteArray codewords;
  std::uint8_t symbolNo = 0;
  ecc200::EncodeASCII(data, 0, false, codewords, symbolNo);
  ecc200::TByteArray stream;
  ecc200::AddErrorCorrection(codewords, symbolNo, stream);
  const ecc200::TSymbolInfo& info = ecc200::SymbolTable[symbolNo];
  const ecc200::TByteArray source(static_cast<std::size_t>(info.rows * info.cols));
  ecc200::TByteArray mapping;
  ecc200::TByteArray out;
  for (auto _ : state) {
    switch (limit) {
      case Limit::Checks:
        ecc200::AddErrorCorrection(codewords, symbolNo, out);
        break;
      case Limit::Matrix:
        ecc200::PlaceModules(stream, symbolNo, mapping);
        ecc200::BuildSymbol(mapping, symbolNo, out);
        break;
      case Limit::Copy:
        out.assign(source.data(), source.size());
        break;
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  ReportSymbol(state, info.rows, info.cols);
}

// Encode with its default options: the scheme chosen for the fewest
// codewords, the smallest square that holds them.
void Auto(benchmark::State& state, const std::string& text) {
  const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(text.data()),
                                           text.size());
  ecc200::Symbol symbol;
  for (auto _ : state) {
    symbol = ecc200::Encode(data);
    benchmark::DoNotOptimize(symbol.modules().data());
  }
  ReportSymbol(state, symbol.rows(), symbol.cols());
  ReportHeap(state, [&] { ecc200::Symbol s = ecc200::Encode(data); });
}

// zint: square symbols only; inputMode DATA_MODE (its default) or
// DATA_MODE | FAST_MODE. ZBarcode_Encode fills symbol->encoded_data, the
// module matrix, without rendering.
void Zint(benchmark::State& state, const std::string& text, int inputMode) {
  auto encode = [&](int& rows, int& cols) {
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = BARCODE_DATAMATRIX;
    symbol->option_3 = DM_SQUARE;
    symbol->input_mode = inputMode;
    const int error = ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<int>(text.size()));
    if (error >= ZINT_ERROR) throw std::runtime_error(symbol->errtxt);
    benchmark::DoNotOptimize(symbol->encoded_data[0][0]);
    rows = symbol->rows;
    cols = symbol->width;
    ZBarcode_Delete(symbol);
  };
  int rows = 0;
  int cols = 0;
  for (auto _ : state) encode(rows, cols);
  ReportSymbol(state, rows, cols);
  ReportHeap(state, [&] { encode(rows, cols); });
}

// libdmtx: ASCII scheme, module size 1 and no margin, so the image it always
// draws has one pixel per module.
void Dmtx(benchmark::State& state, const std::string& text) {
  std::vector<unsigned char> bytes(text.begin(), text.end());
  auto encode = [&](int& rows, int& cols) {
    DmtxEncode* enc = dmtxEncodeCreate();
    dmtxEncodeSetProp(enc, DmtxPropScheme, DmtxSchemeAscii);
    dmtxEncodeSetProp(enc, DmtxPropModuleSize, 1);
    dmtxEncodeSetProp(enc, DmtxPropMarginSize, 0);
    if (dmtxEncodeDataMatrix(enc, static_cast<int>(bytes.size()), bytes.data()) != DmtxPass) {
      dmtxEncodeDestroy(&enc);
      throw std::runtime_error("libdmtx failed");
    }
    benchmark::DoNotOptimize(enc->message->array);
    rows = enc->region.symbolRows;
    cols = enc->region.symbolCols;
    dmtxEncodeDestroy(&enc);
  };
  int rows = 0;
  int cols = 0;
  for (auto _ : state) encode(rows, cols);
  ReportSymbol(state, rows, cols);
  ReportHeap(state, [&] { encode(rows, cols); });
}

// zxing-cpp: its default Data Matrix writer, no margin, natural size.
void ZXingCpp(benchmark::State& state, const std::string& text) {
  auto encode = [&](int& rows, int& cols) {
    const ZXing::BitMatrix matrix =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::DataMatrix).setMargin(0).encode(text, 0, 0);
    benchmark::DoNotOptimize(&matrix);
    rows = matrix.height();
    cols = matrix.width();
  };
  int rows = 0;
  int cols = 0;
  for (auto _ : state) encode(rows, cols);
  ReportSymbol(state, rows, cols);
  ReportHeap(state, [&] { encode(rows, cols); });
}

// ---------------------------------------------------------------------------
// A symbol drawn as PNG: 8 pixels a module, a quiet zone of 2 modules.

constexpr int kPngModule = 8;
constexpr int kPngQuiet = 2;

// The width and height in an IHDR, as "160x160px".
std::string PngSize(const std::string& png) {
  const auto be = [&](std::size_t at) {
    return (static_cast<unsigned>(static_cast<std::uint8_t>(png.at(at))) << 24) |
           (static_cast<unsigned>(static_cast<std::uint8_t>(png.at(at + 1))) << 16) |
           (static_cast<unsigned>(static_cast<std::uint8_t>(png.at(at + 2))) << 8) |
           static_cast<std::uint8_t>(png.at(at + 3));
  };
  return std::to_string(be(16)) + "x" + std::to_string(be(20)) + "px";
}

// Encode (scheme auto) and Render to PNG, in memory.
void OursPng(benchmark::State& state, const std::string& text) {
  const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(text.data()),
                                           text.size());
  const ecc200::RenderOptions options{.module = kPngModule, .quiet = kPngQuiet};
  std::string png;
  for (auto _ : state) {
    png = ecc200::Render(ecc200::Encode(data), options);
    benchmark::DoNotOptimize(png.data());
  }
  state.SetLabel(PngSize(png));
  ReportHeap(state, [&] { std::string p = ecc200::Render(ecc200::Encode(data), options); });
}

// zint's default mode (its shortest encodation), square, its PNG writer: a
// module of 2 * scale pixels, a quiet zone of 1 module and 1 of whitespace.
void ZintPng(benchmark::State& state, const std::string& text) {
  const std::string path = "/dev/shm/ecc200-bench-zint-" + std::to_string(getpid()) + ".png";
  auto write = [&] {
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = BARCODE_DATAMATRIX;
    symbol->option_3 = DM_SQUARE;
    symbol->input_mode = DATA_MODE;
    symbol->scale = kPngModule / 2.0f;
    symbol->output_options |= BARCODE_QUIET_ZONES;
    symbol->whitespace_width = kPngQuiet - 1;
    symbol->whitespace_height = kPngQuiet - 1;
    std::snprintf(symbol->outfile, sizeof symbol->outfile, "%s", path.c_str());
    const int error =
        ZBarcode_Encode_and_Print(symbol, reinterpret_cast<const unsigned char*>(text.data()),
                                  static_cast<int>(text.size()), 0);
    if (error >= ZINT_ERROR) throw std::runtime_error(symbol->errtxt);
    ZBarcode_Delete(symbol);
  };
  for (auto _ : state) write();
  FILE* f = std::fopen(path.c_str(), "rb");
  std::string head(24, '\0');
  if (f != nullptr) {
    head.resize(std::fread(head.data(), 1, head.size(), f));
    std::fclose(f);
  }
  std::remove(path.c_str());
  if (head.size() == 24) state.SetLabel(PngSize(head));
}

// ---------------------------------------------------------------------------
// Summary: per payload, EncodeECC200 against the fastest peer, then Encode
// (automatic encodation) against zint's default mode.

const char* const kEncoders[] = {"Ours", "ZintDefault", "ZintFast", "Dmtx", "ZXingCpp"};
const char* const kAuto = "EncodeAuto";

// The fastest of the repetitions: the least disturbed by whatever else the
// machine runs at the time, for ours and the peers alike.
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

void RegisterAll() {
  for (const Payload& p : Payloads()) {
    const std::string suffix = std::string("/") + p.name;
    const std::string& text = p.text;
    benchmark::internal::Benchmark* runs[] = {
        benchmark::RegisterBenchmark(
            ("Ours" + suffix).c_str(),
            [&text](benchmark::State& s) { Ours(s, text, ecc200::FastestKernel()); }),
        benchmark::RegisterBenchmark(("ZintDefault" + suffix).c_str(),
                                     [&text](benchmark::State& s) { Zint(s, text, DATA_MODE); }),
        benchmark::RegisterBenchmark(
            ("ZintFast" + suffix).c_str(),
            [&text](benchmark::State& s) { Zint(s, text, DATA_MODE | FAST_MODE); }),
        benchmark::RegisterBenchmark(("Dmtx" + suffix).c_str(),
                                     [&text](benchmark::State& s) { Dmtx(s, text); }),
        benchmark::RegisterBenchmark(("ZXingCpp" + suffix).c_str(),
                                     [&text](benchmark::State& s) { ZXingCpp(s, text); }),
        benchmark::RegisterBenchmark((kAuto + suffix).c_str(),
                                     [&text](benchmark::State& s) { Auto(s, text); }),
    };
    for (auto* run : runs) run->ComputeStatistics("min", Fastest);
  }
  // A PNG, ours in memory and zint's on tmpfs, for the fourth table.
  for (const Payload& p : Payloads()) {
    const std::string& text = p.text;
    benchmark::RegisterBenchmark((std::string("OursPng/") + p.name).c_str(),
                                 [&text](benchmark::State& s) { OursPng(s, text); })
        ->ComputeStatistics("min", Fastest);
    benchmark::RegisterBenchmark((std::string("ZintPng/") + p.name).c_str(),
                                 [&text](benchmark::State& s) { ZintPng(s, text); })
        ->ComputeStatistics("min", Fastest);
  }
  // The limits, for the third table.
  for (const Payload& p : Payloads()) {
    const std::string& text = p.text;
    for (const auto& [name, limit] :
         {std::pair{"LimitChecks", Limit::Checks}, std::pair{"LimitMatrix", Limit::Matrix},
          std::pair{"LimitCopy", Limit::Copy}}) {
      const Limit l = limit;
      benchmark::RegisterBenchmark((std::string(name) + "/" + p.name).c_str(),
                                   [&text, l](benchmark::State& s) { LimitOf(s, text, l); })
          ->ComputeStatistics("min", Fastest);
    }
  }
  // Every kernel this processor has, for the last table.
  for (const Payload& p : Payloads()) {
    for (ecc200::TKernel kernel : ecc200::kAllKernels) {
      if (!ecc200::KernelSupported(kernel)) continue;
      const std::string& text = p.text;
      benchmark::RegisterBenchmark(
          (std::string("Ours") + ecc200::KernelName(kernel) + "/" + p.name).c_str(),
          [&text, kernel](benchmark::State& s) { Ours(s, text, kernel); })
          ->ComputeStatistics("min", Fastest);
    }
  }
}

struct Result {
  double ns = 0;
  std::string symbol;
  double allocs = 0;
  double peakBytes = 0;
};

// Passes everything to the console and keeps each run's time for the summary.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "min" || run.error_occurred) {
        continue;
      }
      Result& r = results_[run.run_name.function_name];  // "Ours/HelloWorld"
      // CPU time: a run that another process preempts keeps its figure.
      r.ns = run.GetAdjustedCPUTime();  // in the run's time unit, ns by default
      r.symbol = run.report_label;
      const auto allocs = run.counters.find("allocs");
      if (allocs != run.counters.end()) r.allocs = allocs->second.value;
      const auto peak = run.counters.find("peak_bytes");
      if (peak != run.counters.end()) r.peakBytes = peak->second.value;
    }
  }

  void PrintSummary() const {
    std::printf(
        "\nSummary: CPU time per encoding in microseconds, the fastest of the\n"
        "repetitions (symbol chosen); ratio = fastest peer's time / ours\n");
    std::printf(
        "| payload | ours | zint default | zint fast | libdmtx | zxing-cpp | fastest peer | ratio "
        "| ours: heap blocks, peak bytes |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|\n");
    for (const Payload& p : Payloads()) {
      std::vector<const Result*> row;
      for (const char* e : kEncoders) {
        const auto it = results_.find(std::string(e) + "/" + p.name);
        row.push_back(it == results_.end() ? nullptr : &it->second);
      }
      if (row[0] == nullptr) continue;
      std::printf("| %s | %.2f (%s) |", p.name, row[0]->ns / 1000, row[0]->symbol.c_str());
      double fastest = 0;
      std::size_t fastestIndex = 0;
      for (std::size_t i = 1; i < row.size(); ++i) {
        if (row[i] == nullptr) {
          std::printf(" - |");
          continue;
        }
        std::printf(" %.2f (%s) |", row[i]->ns / 1000, row[i]->symbol.c_str());
        if (fastest == 0 || row[i]->ns < fastest) {
          fastest = row[i]->ns;
          fastestIndex = i;
        }
      }
      if (fastest == 0) {
        std::printf(" - | - |");
      } else {
        std::printf(" %s | %.1f |", kEncoders[fastestIndex], fastest / row[0]->ns);
      }
      std::printf(" %.0f, %.0f |\n", row[0]->allocs, row[0]->peakBytes);
    }

    std::printf(
        "\nEncode (scheme auto, smallest square) against zint's default mode, its\n"
        "shortest encodation: time in microseconds (symbol chosen); ratio = zint\n"
        "default's time / Encode's\n");
    std::printf(
        "| payload | Encode(auto) | zint default | ratio | Encode(auto): heap blocks, peak bytes "
        "|\n");
    std::printf("|---|---|---|---|---|\n");
    for (const Payload& p : Payloads()) {
      const auto ours = results_.find(std::string(kAuto) + "/" + p.name);
      if (ours == results_.end()) continue;
      const auto zint = results_.find(std::string("ZintDefault/") + p.name);
      std::printf("| %s | %.2f (%s) |", p.name, ours->second.ns / 1000,
                  ours->second.symbol.c_str());
      if (zint == results_.end()) {
        std::printf(" - | - |");
      } else {
        std::printf(" %.2f (%s) | %.1f |", zint->second.ns / 1000, zint->second.symbol.c_str(),
                    zint->second.ns / ours->second.ns);
      }
      std::printf(" %.0f, %.0f |\n", ours->second.allocs, ours->second.peakBytes);
    }

    std::printf(
        "\nHow close EncodeECC200 is to its limits, in microseconds: the check\n"
        "codewords alone, the matrix alone (placement and symbol of the finished\n"
        "stream), their sum as the limit, and a copy of rows x cols bytes as the\n"
        "floor; ours / limit and ours / floor\n");
    std::printf(
        "| payload | ours | checks alone | matrix alone | limit | ours / limit | copy floor "
        "| ours / floor |\n");
    std::printf("|---|---|---|---|---|---|---|---|\n");
    for (const Payload& p : Payloads()) {
      const auto ours = results_.find(std::string("Ours/") + p.name);
      const auto checks = results_.find(std::string("LimitChecks/") + p.name);
      const auto matrix = results_.find(std::string("LimitMatrix/") + p.name);
      const auto copy = results_.find(std::string("LimitCopy/") + p.name);
      if (ours == results_.end() || checks == results_.end() || matrix == results_.end() ||
          copy == results_.end()) {
        continue;
      }
      const double limit = checks->second.ns + matrix->second.ns;
      std::printf("| %s | %.3f | %.3f | %.3f | %.3f | %.2f | %.3f | %.1f |\n", p.name,
                  ours->second.ns / 1000, checks->second.ns / 1000, matrix->second.ns / 1000,
                  limit / 1000, ours->second.ns / limit, copy->second.ns / 1000,
                  ours->second.ns / copy->second.ns);
    }

    std::printf(
        "\nA PNG of 8 pixels a module with a quiet zone of 2: Encode (scheme auto)\n"
        "and Render in memory against zint (default mode) writing it to a file on\n"
        "tmpfs, time in microseconds (image size); ratio = zint's time / ours\n");
    std::printf(
        "| payload | ours: Encode + Render | zint: ZBarcode_Encode_and_Print | ratio | "
        "ours: heap blocks, peak bytes |\n|---|---|---|---|---|\n");
    for (const Payload& p : Payloads()) {
      const auto ours = results_.find(std::string("OursPng/") + p.name);
      const auto zint = results_.find(std::string("ZintPng/") + p.name);
      if (ours == results_.end() || zint == results_.end()) continue;
      std::printf("| %s | %.2f (%s) | %.2f (%s) | %.1f | %.0f, %.0f |\n", p.name,
                  ours->second.ns / 1000, ours->second.symbol.c_str(), zint->second.ns / 1000,
                  zint->second.symbol.c_str(), zint->second.ns / ours->second.ns,
                  ours->second.allocs, ours->second.peakBytes);
    }

    std::printf(
        "\nOurs by kernel (the fastest is the one EncodeECC200 takes here): time in\n"
        "microseconds (ratio = fastest peer's time / this)\n| payload |");
    for (ecc200::TKernel k : ecc200::kAllKernels) std::printf(" %s |", ecc200::KernelName(k));
    std::printf("\n|---|");
    for (std::size_t i = 0; i < std::size(ecc200::kAllKernels); ++i) std::printf("---|");
    std::printf("\n");
    for (const Payload& p : Payloads()) {
      const double peer = FastestPeer(p.name);
      bool any = false;
      for (ecc200::TKernel k : ecc200::kAllKernels) {
        const auto it = results_.find(std::string("Ours") + ecc200::KernelName(k) + "/" + p.name);
        any = any || it != results_.end();
      }
      if (!any) continue;
      std::printf("| %s |", p.name);
      for (ecc200::TKernel k : ecc200::kAllKernels) {
        const auto it = results_.find(std::string("Ours") + ecc200::KernelName(k) + "/" + p.name);
        if (!ecc200::KernelSupported(k)) {
          std::printf(" not on this processor |");
        } else if (it == results_.end()) {
          std::printf(" - |");
        } else if (peer == 0) {
          std::printf(" %.2f |", it->second.ns / 1000);
        } else {
          std::printf(" %.2f (%.1f) |", it->second.ns / 1000, peer / it->second.ns);
        }
      }
      std::printf("\n");
    }
    std::fflush(stdout);
  }

  // The fastest peer's time for a payload, 0 when no peer ran.
  double FastestPeer(const std::string& payload) const {
    double fastest = 0;
    for (std::size_t i = 1; i < std::size(kEncoders); ++i) {
      const auto it = results_.find(std::string(kEncoders[i]) + "/" + payload);
      if (it != results_.end() && (fastest == 0 || it->second.ns < fastest))
        fastest = it->second.ns;
    }
    return fastest;
  }

 private:
  std::map<std::string, Result> results_;
};

}  // namespace

int main(int argc, char** argv) {
  // One run shows everything: each benchmark warms up first (the first of a
  // process would otherwise pay for cold caches and lazy binding), then runs
  // five times and reports mean, median, spread and the fastest repetition,
  // which the summary takes. Flags on the command line come later and win.
  static char warmUp[] = "--benchmark_min_warmup_time=0.2";
  static char minTime[] = "--benchmark_min_time=0.2";
  static char repetitions[] = "--benchmark_repetitions=5";
  static char aggregatesOnly[] = "--benchmark_report_aggregates_only=true";
  std::vector<char*> args = {argv[0], warmUp, minTime, repetitions, aggregatesOnly};
  args.insert(args.end(), argv + 1, argv + argc);
  argc = static_cast<int>(args.size());
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RegisterAll();
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
