#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the project and runs every test: the normal build, then the whole
# tree again with AddressSanitizer and UndefinedBehaviorSanitizer, then the
# fuzz targets for a bounded time. Any failure or sanitizer report fails.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

bash scripts/build.sh
bash scripts/check-format.sh
bash scripts/tidy.sh
# The npm package's module first: the table of cases (ctest contract) runs
# it beside the native front ends.
bash scripts/build-web.sh
ctest --test-dir build --output-on-failure -j"$jobs"
grep -h '^soak shard' build/Testing/Temporary/LastTest.log | sort || true
grep -h '^kernel ' build/Testing/Temporary/LastTest.log | sort || true

# The WebAssembly build, the npm package and the page in headless Chromium,
# once (not under the sanitizers).
bash scripts/test-web.sh
bash scripts/test-browser.sh

# Every test once more, sanitized. A report aborts the test program;
# leaks in system libraries, should one ever show, are suppressed by name in
# scripts/lsan-suppressions.txt, never by turning a check off.
cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DECC200_SANITIZE=ON \
  -DECC200_BUILD_BENCH=OFF >/dev/null
cmake --build build-asan -j"$jobs"
ASAN_OPTIONS=detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
UBSAN_OPTIONS=print_stacktrace=1 \
LSAN_OPTIONS=suppressions=$PWD/scripts/lsan-suppressions.txt \
  ctest --test-dir build-asan --output-on-failure -j"$jobs"

# The tests of threads once more under ThreadSanitizer: the thread test and
# the C interface's test, with only what they need built. A report fails the
# test at once (halt_on_error).
cmake -S . -B build-tsan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DECC200_SANITIZE_THREAD=ON \
  -DECC200_BUILD_BENCH=OFF -DECC200_BUILD_APP=OFF -DECC200_BUILD_CLI=OFF >/dev/null
cmake --build build-tsan -j"$jobs" --target threads_tests capi_test
TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" \
  ctest --test-dir build-tsan --output-on-failure -j"$jobs" -L '^(threads|capi)$'

bash scripts/fuzz.sh

# The installed library as its users see it: find_package, pkg-config, C,
# Python, the .deb (scripts/test-install.sh says what it checks).
bash scripts/test-install.sh build
