// SPDX-License-Identifier: Apache-2.0
// Runs the ecc200 program (and dmtxread) as a subprocess, and reads back
// what it wrote: files, PNG and PBM images, and the library's own matrix
// for comparison.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "ECC200.h"

namespace ecc200::test {

struct TRun {
  int status = -1;  // exit status, or -1 when the program did not exit normally
  std::string out;
  std::string err;
  long peakKb = 0;  // peak resident memory, from RunToolMeasured only
  int signal = 0;   // the signal that ended the program, from RunToolAndSignal only
};

// Runs program with args, input on its standard input; output and error
// captured separately.
TRun Run(const std::string& program, const std::vector<std::string>& args,
         const std::string& input = "");

// Runs the ecc200 program.
TRun RunTool(const std::vector<std::string>& args, const std::string& input = "");

// Runs the ecc200 program with pipedInput on a pipe that stays open, sends it
// signal delayMs milliseconds after it started (or after the path startedAt
// came to be, when one is given), and waits for it to end.
TRun RunToolAndSignal(const std::vector<std::string>& args, const std::string& pipedInput,
                      int delayMs, int signal, const std::string& startedAt = "");

// Runs the ecc200 program under GNU time, which gives its peak resident
// memory (that of the program itself, not of the forked copy of the test
// that starts it, as the test's own wait would).
TRun RunToolMeasured(const std::vector<std::string>& args, const std::string& input = "");

// The tool's messages with the figures of its capacity failures taken
// out: "(the data do not fit the symbol: the data need ...)" becomes
// "(the data do not fit the symbol)", for tests about something else.
std::string WithoutFigures(const std::string& messages);

// Expects run's peak memory to exceed base's by less than limitKb. Only
// where the figure is the tool's own: AddressSanitizer keeps freed memory in
// quarantine and adds its shadow and redzones to every allocation, so in a
// sanitized build the peak measures the sanitizer (a batch that peaks at
// 10 MB peaks at over 400 MB there); the test then prints both figures and
// checks nothing of them.
void ExpectPeakWithin(const TRun& base, const TRun& run, long limitKb);

// Runs the ecc200 program with standard output and standard error on a
// pseudo-terminal; out gets both, without the terminal's carriage returns.
TRun RunToolOnTerminal(const std::vector<std::string>& args);

// The bytes libdmtx reads from an image file, or nothing.
std::optional<std::string> ReadWithDmtx(const std::filesystem::path& image);

// What zxing-cpp's ZXingReader prints for an image file: "Text:",
// "Identifier:", "HasECI:", "Structured Append: ..." lines and more.
std::string ZXingReport(const std::filesystem::path& image);

// The bytes ZXingReader reads from an image file, or nothing.
std::optional<std::string> ReadWithZXing(const std::filesystem::path& image);

// A case's name as a test name: letters and digits, the rest '_'.
std::string TestName(const std::string& name);

// The names in a directory, sorted.
std::vector<std::string> ListDirectory(const std::filesystem::path& path);

// A fresh directory, removed with everything in it at the end of its scope.
class TTempDir {
 public:
  TTempDir();
  ~TTempDir();
  TTempDir(const TTempDir&) = delete;
  TTempDir& operator=(const TTempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  // The names in the directory, sorted.
  std::vector<std::string> List() const { return ListDirectory(path_); }

 private:
  std::filesystem::path path_;
};

std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, const std::string& bytes);

// The library's symbol for some bytes, as the tool asks for it: Encode with
// the scheme, or EncodeECC200's ASCII for Scheme::Ascii.
struct TLibrarySymbol {
  TByteArray matrix;
  std::int32_t cols = 0;
  std::int32_t rows = 0;
  bool Dark(int r, int c) const {
    return r >= 0 && r < rows && c >= 0 && c < cols &&
           matrix[static_cast<std::size_t>(r) * cols + c] == 1;
  }
};
TLibrarySymbol EncodeWithLibrary(const std::string& bytes, std::uint8_t sizeChoice = 0,
                                 bool rect = false, Scheme scheme = Scheme::Auto);

// The symbol as '0'/'1' lines, top row first.
std::string MatrixLines(const TLibrarySymbol& symbol);

struct TRgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend bool operator==(const TRgb&, const TRgb&) = default;
};

struct TRgbImage {
  int width = 0;
  int height = 0;
  std::vector<TRgb> pixels;  // row after row
};

// An image file read back: PNG through libpng, binary PBM by hand.
std::optional<TRgbImage> ReadPNG(const std::filesystem::path& path);
std::optional<TRgbImage> ReadPBM(const std::filesystem::path& path);

// The image the symbol should give: quiet light modules on every side, each
// module scale x scale pixels.
TRgbImage ExpectedImage(const TLibrarySymbol& symbol, int scale, int quiet, TRgb fg, TRgb bg);

}  // namespace ecc200::test
