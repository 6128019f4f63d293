#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "ECC200.h"

namespace {

void Encode(benchmark::State& state, const std::string& text) {
  const ecc200::TByteArray data(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  ecc200::TByteArray matrix;
  std::int32_t cols = 0;
  std::int32_t rows = 0;
  for (auto _ : state) {
    ecc200::EncodeECC200(data, 0, false, matrix, cols, rows);
    benchmark::DoNotOptimize(matrix.data());
  }
  state.SetLabel(std::to_string(rows) + "x" + std::to_string(cols));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * text.size());
}

const std::string kUrl =
    "https://example.com/item?id=1234567890&lot=ABCDEF&exp=2027-12-31&serial=00012345678901234567890XYZ42";

BENCHMARK_CAPTURE(Encode, HelloWorld, std::string("Hello, world"));
BENCHMARK_CAPTURE(Encode, Url100, kUrl);
BENCHMARK_CAPTURE(Encode, Full144, std::string(1558, 'A'));

}  // namespace

BENCHMARK_MAIN();
