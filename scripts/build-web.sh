#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the WebAssembly module and its loader into web/package/lib/ with
# Debian's emscripten (emcmake): build-web/ holds the objects, so a second
# run rebuilds only what changed. Extra arguments go to CMake's configure
# step (-DECC200_WEB_OPT=-Oz, -DECC200_WEB_EXCEPTIONS=js).
set -euo pipefail
cd "$(dirname "$0")/.."
# Debian's emcc finds acorn (node-acorn) only there.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
export EM_CACHE=${EM_CACHE:-}
[[ -n $EM_CACHE ]] || unset EM_CACHE
build=${ECC200_WEB_BUILD:-build-web}
if [[ ! -f $build/CMakeCache.txt || $# -gt 0 ]]; then
  launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  emcmake cmake -S web -B "$build" -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" "$@" >/dev/null
fi
cmake --build "$build" -j"$(nproc)"
