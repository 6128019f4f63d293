// SPDX-License-Identifier: Apache-2.0
#include "ZintSymbol.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace ecc200::test {

namespace {

const char* ZintProgram() {
#ifdef ECC200_ZINT
  return ECC200_ZINT;
#else
  return nullptr;
#endif
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

bool ZintAvailable() { return ZintProgram() != nullptr && access(ZintProgram(), X_OK) == 0; }

std::optional<TByteArray> ZintModules(std::span<const std::uint8_t> data,
                                      const std::string& options, int rows, int cols) {
  if (!ZintAvailable()) return std::nullopt;
  char path[] = "/tmp/ecc200-zint-XXXXXX";
  const int fd = mkstemp(path);
  if (fd < 0) return std::nullopt;
  const bool written =
      data.empty() || write(fd, data.data(), data.size()) == static_cast<ssize_t>(data.size());
  close(fd);
  std::optional<TByteArray> result;
  if (written) {
    const std::string command = std::string(ZintProgram()) + " -b 71 --binary --dump " + options +
                                " -i " + path + " 2>/dev/null";
    if (FILE* pipe = popen(command.c_str(), "r")) {
      std::vector<std::string> lines;
      std::string line;
      for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c == '\n') {
          lines.push_back(line);
          line.clear();
        } else if (c != ' ' && c != '\r') {
          line += static_cast<char>(c);
        }
      }
      if (!line.empty()) lines.push_back(line);
      const bool ok = pclose(pipe) == 0;
      const std::size_t hexDigits = static_cast<std::size_t>((cols + 3) / 4);
      bool shaped = ok && lines.size() == static_cast<std::size_t>(rows);
      TByteArray modules(static_cast<std::size_t>(rows * cols));
      for (int r = 0; shaped && r < rows; ++r) {
        const std::string& hex = lines[static_cast<std::size_t>(r)];
        if (hex.size() != hexDigits) {
          shaped = false;
          break;
        }
        for (int c = 0; c < cols; ++c) {
          const int digit = HexValue(hex[static_cast<std::size_t>(c / 4)]);
          if (digit < 0) {
            shaped = false;
            break;
          }
          modules[static_cast<std::size_t>(r) * cols + c] = (digit >> (3 - c % 4)) & 1;
        }
      }
      if (shaped) result = std::move(modules);
    }
  }
  unlink(path);
  return result;
}

}  // namespace ecc200::test
