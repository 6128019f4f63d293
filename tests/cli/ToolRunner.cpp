// SPDX-License-Identifier: Apache-2.0
#include "ToolRunner.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <png.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

namespace ecc200::test {
namespace fs = std::filesystem;
namespace {

std::vector<char*> Argv(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  return argv;
}

int ExitStatus(int wstatus) { return WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1; }

}  // namespace

std::string TestName(const std::string& name) {
  std::string out;
  for (char ch : name) out += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return out;
}

TTempDir::TTempDir() {
  std::string pattern = (fs::temp_directory_path() / "ecc200-cli-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TTempDir::~TTempDir() {
  std::error_code ec;
  fs::remove_all(path_, ec);
}

std::vector<std::string> ListDirectory(const fs::path& path) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TRun Run(const std::string& program, const std::vector<std::string>& args,
         const std::string& input) {
  const TTempDir io;
  WriteFile(io.path() / "in", input);
  const std::string in = io / "in", out = io / "out", err = io / "err";
  std::vector<char*> argv = Argv(program, args);
  const pid_t pid = fork();
  if (pid == 0) {
    const int fdIn = open(in.c_str(), O_RDONLY);
    const int fdOut = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int fdErr = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fdIn, STDIN_FILENO);
    dup2(fdOut, STDOUT_FILENO);
    dup2(fdErr, STDERR_FILENO);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  return {ExitStatus(wstatus), ReadFile(out), ReadFile(err)};
}

TRun RunTool(const std::vector<std::string>& args, const std::string& input) {
  return Run(ECC200_TOOL, args, input);
}

TRun RunToolAndSignal(const std::vector<std::string>& args, const std::string& pipedInput,
                      int delayMs, int signal, const std::string& startedAt) {
  const TTempDir io;
  const std::string out = io / "out", err = io / "err";
  std::vector<char*> argv = Argv(ECC200_TOOL, args);
  int fds[2];
  if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
  const pid_t pid = fork();
  if (pid == 0) {
    const int fdOut = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int fdErr = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(fds[0], STDIN_FILENO);
    dup2(fdOut, STDOUT_FILENO);
    dup2(fdErr, STDERR_FILENO);
    close(fds[1]);
    // The signals as a shell's foreground job gets them, whatever the
    // test's own (a background job has SIGINT ignored, which the tool keeps).
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) std::signal(s, SIG_DFL);
    execv(ECC200_TOOL, argv.data());
    _exit(127);
  }
  close(fds[0]);
  if (write(fds[1], pipedInput.data(), pipedInput.size()) !=
      static_cast<ssize_t>(pipedInput.size())) {
    throw std::runtime_error("input does not fit the pipe");
  }
  for (int waited = 0; !startedAt.empty() && !fs::exists(startedAt) && waited < 10000; ++waited)
    usleep(1000);
  usleep(static_cast<useconds_t>(delayMs) * 1000);
  kill(pid, signal);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  close(fds[1]);
  TRun run{ExitStatus(wstatus), ReadFile(out), ReadFile(err)};
  if (WIFSIGNALED(wstatus)) run.signal = WTERMSIG(wstatus);
  return run;
}

TRun RunToolMeasured(const std::vector<std::string>& args, const std::string& input) {
  const TTempDir io;
  std::vector<std::string> timed = {"--quiet", "--format=%M", "--output=" + (io / "peak"),
                                    ECC200_TOOL};
  timed.insert(timed.end(), args.begin(), args.end());
  // A sanitized build keeps freed memory in quarantine (256 MB of it by
  // default): keep it small, so that many measured runs side by side stay
  // within the machine's memory.
  const char* given = std::getenv("ASAN_OPTIONS");
  const std::string saved = given ? given : "";
  setenv("ASAN_OPTIONS",
         (saved + ":quarantine_size_mb=1:thread_local_quarantine_size_kb=64").c_str(), 1);
  TRun run = Run(GNU_TIME, timed, input);
  if (given) {
    setenv("ASAN_OPTIONS", saved.c_str(), 1);
  } else {
    unsetenv("ASAN_OPTIONS");
  }
  run.peakKb = std::atol(ReadFile(io.path() / "peak").c_str());
  return run;
}

std::string WithoutFigures(const std::string& messages) {
  static const std::string kFit = "(the data do not fit the symbol";
  std::string out;
  for (std::size_t begin = 0; begin < messages.size();) {
    const std::size_t end = std::min(messages.find('\n', begin), messages.size());
    std::string line = messages.substr(begin, end - begin);
    const std::size_t at = line.find(kFit + ": ");
    const std::size_t close = line.rfind(')');
    if (at != std::string::npos && close != std::string::npos && close > at) {
      line.erase(at + kFit.size(), close - at - kFit.size());
    }
    out += line + (end < messages.size() ? "\n" : "");
    begin = end + 1;
  }
  return out;
}

void ExpectPeakWithin(const TRun& base, const TRun& run, long limitKb) {
#if defined(__SANITIZE_ADDRESS__)
  constexpr bool kSanitized = true;
#elif defined(__has_feature)
  constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
  constexpr bool kSanitized = false;
#endif
  ASSERT_GT(base.peakKb, 0);
  if (kSanitized) {
    std::printf(
        "peak memory not checked under AddressSanitizer, whose quarantine and shadow "
        "count as the tool's: %ld kB, %ld kB for the smaller run\n",
        run.peakKb, base.peakKb);
    return;
  }
  EXPECT_LT(run.peakKb - base.peakKb, limitKb)
      << run.peakKb << " kB at the peak, " << base.peakKb << " kB for the smaller run";
}

TRun RunToolOnTerminal(const std::vector<std::string>& args) {
  std::vector<char*> argv = Argv(ECC200_TOOL, args);
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    execv(ECC200_TOOL, argv.data());
    _exit(127);
  }
  TRun run;
  char buffer[4096];
  for (ssize_t n; (n = read(master, buffer, sizeof buffer)) > 0;)
    run.out.append(buffer, static_cast<std::size_t>(n));
  close(master);
  int wstatus = 0;
  waitpid(pid, &wstatus, 0);
  run.status = ExitStatus(wstatus);
  run.out.erase(std::remove(run.out.begin(), run.out.end(), '\r'), run.out.end());
  return run;
}

std::optional<std::string> ReadWithDmtx(const fs::path& image) {
  const TRun run = Run(DMTXREAD, {"-N1", image.string()});
  if (run.status != 0) return std::nullopt;
  return run.out;
}

std::string ZXingReport(const fs::path& image) {
  return Run(ZXINGREADER, {"-format", "DataMatrix", image.string()}).out;
}

std::optional<std::string> ReadWithZXing(const fs::path& image) {
  // It prints nothing (and exits 0) when it finds no symbol.
  const TRun run = Run(ZXINGREADER, {"-bytes", "-format", "DataMatrix", image.string()});
  if (run.status != 0 || run.out.empty()) return std::nullopt;
  return run.out;
}

TLibrarySymbol EncodeWithLibrary(const std::string& bytes, std::uint8_t sizeChoice, bool rect,
                                 Scheme scheme) {
  TLibrarySymbol s;
  if (scheme == Scheme::Ascii) {
    const TByteArray data(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    EncodeECC200(data, sizeChoice, rect, s.matrix, s.cols, s.rows);
    return s;
  }
  EncodeOptions options;
  options.scheme = scheme;
  options.shape = rect ? Shape::Rectangle : Shape::Square;
  if (sizeChoice != 0) {
    options.rows = SymbolTable[sizeChoice].rows;
    options.cols = SymbolTable[sizeChoice].cols;
  }
  const Symbol symbol = Encode(bytes, options);
  s.matrix.assign(symbol.modules().data(), symbol.modules().size());
  s.cols = symbol.cols();
  s.rows = symbol.rows();
  return s;
}

std::string MatrixLines(const TLibrarySymbol& symbol) {
  std::string lines;
  for (int r = 0; r < symbol.rows; ++r) {
    for (int c = 0; c < symbol.cols; ++c) lines += symbol.Dark(r, c) ? '1' : '0';
    lines += '\n';
  }
  return lines;
}

std::optional<TRgbImage> ReadPNG(const fs::path& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) return std::nullopt;
  TRgbImage result{static_cast<int>(image.width), static_cast<int>(image.height), {}};
  for (std::size_t i = 0; i + 2 < rgb.size(); i += 3)
    result.pixels.push_back({rgb[i], rgb[i + 1], rgb[i + 2]});
  return result;
}

std::optional<TRgbImage> ReadPBM(const fs::path& path) {
  const std::string bytes = ReadFile(path);
  std::istringstream header(bytes);
  std::string magic;
  TRgbImage image;
  header >> magic >> image.width >> image.height;
  if (magic != "P4" || !header || image.width <= 0 || image.height <= 0) return std::nullopt;
  const auto start =
      static_cast<std::size_t>(header.tellg()) + 1;  // one whitespace byte ends the header
  const std::size_t rowBytes = (static_cast<std::size_t>(image.width) + 7) / 8;
  if (bytes.size() != start + rowBytes * image.height) return std::nullopt;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      const auto byte = static_cast<unsigned char>(bytes[start + y * rowBytes + x / 8]);
      const bool black = (byte >> (7 - x % 8)) & 1;
      image.pixels.push_back(black ? TRgb{0, 0, 0} : TRgb{255, 255, 255});
    }
  }
  return image;
}

TRgbImage ExpectedImage(const TLibrarySymbol& symbol, int scale, int quiet, TRgb fg, TRgb bg) {
  TRgbImage image{(symbol.cols + 2 * quiet) * scale, (symbol.rows + 2 * quiet) * scale, {}};
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      image.pixels.push_back(symbol.Dark(y / scale - quiet, x / scale - quiet) ? fg : bg);
    }
  }
  return image;
}

}  // namespace ecc200::test
