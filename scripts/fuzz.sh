#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the libFuzzer targets (fuzz/) with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz/ and runs each for a bounded
# time, starting from the seed corpus in fuzz/corpus/.
#
#   scripts/fuzz.sh                      every target, 30 seconds each
#   scripts/fuzz.sh poly_mod 3600        one target (encode_ecc200, poly_mod, encode, gs1, digital_link, text), an hour
#
# Inputs go up to 6000 bytes from the start, so the end of the encoder's
# 5001-codeword working buffer is reached at once; an input that runs
# longer than 10 seconds counts as a hang. A finding (crash, sanitizer
# report, broken property, hang, leak) stops the run with a failure, its
# input saved in build-fuzz/findings/TARGET/; replay it with
#   build-fuzz/bin/fuzz_TARGET build-fuzz/findings/TARGET/crash-...
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(encode_ecc200 poly_mod encode gs1 digital_link text)
if (($# >= 1)); then targets=("$1"); fi
seconds=${2:-30}

cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DECC200_FUZZ=ON -DECC200_BUILD_TESTS=OFF -DECC200_BUILD_BENCH=OFF \
  -DECC200_BUILD_APP=OFF -DECC200_BUILD_CLI=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]/#/fuzz_}"

for target in "${targets[@]}"; do
  # New inputs go to the first corpus directory, in the build tree; the
  # seeds in the repository are only read.
  corpus=build-fuzz/corpus/$target
  findings=build-fuzz/findings/$target/
  log=build-fuzz/fuzz_$target.log
  mkdir -p "$corpus" "$findings"
  if ! "build-fuzz/bin/fuzz_$target" -max_total_time="$seconds" -max_len=6000 -timeout=10 \
      -print_final_stats=1 -artifact_prefix="$findings" "$corpus" "fuzz/corpus/$target" >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "fuzz_$target: FINDING (log $log, input in $findings)" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "fuzz_$target: $runs inputs in ${seconds} s, no finding"
done
