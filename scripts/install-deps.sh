#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Installs the Debian packages that building, running and testing need.
# Does nothing when they are all present; otherwise uses apt-get as root or
# through sudo.
set -euo pipefail

PACKAGES=(
  # toolchain and build
  build-essential cmake pkg-config clang libclang-rt-14-dev
  # the layout and lint checks (scripts/check-format.sh, scripts/tidy.sh)
  clang-format clang-tidy
  # libraries
  libgtest-dev libgmock-dev libbenchmark-dev libcli11-dev libpng-dev
  qt6-base-dev
  # decoders used as test oracles, peer encoders for the benchmark
  libdmtx-dev dmtx-utils libzxing-dev zxing-cpp-tools libzint-dev zint
  # reading back the SVG files of the command-line tool, and its peak memory
  libxml2-dev time
  # a CJK font for the window, a virtual display for trying it out
  fonts-wqy-microhei xvfb xauth xdotool imagemagick hyperfine
  # the installed library: the Python module's tests, the man page, the
  # desktop entry, the .deb packages' dependencies (dpkg-shlibdeps) and checks
  # (lintian); the wheel and the venv it is tried in, numpy and Pillow
  python3 python3-pytest groff-base desktop-file-utils dpkg-dev lintian
  python3-setuptools python3-wheel python3-pip python3-venv python3-numpy python3-pil
  # the Python package's annotations checked (mypy --strict)
  mypy
  # the tool's explain pictures as PNG: cairo, loaded when first needed, and
  # the font they are lettered in
  libcairo2 fonts-dejavu-core
  # fonts named for human-readable text: FreeType, loaded when first needed
  # (its headers for the build)
  libfreetype-dev libfreetype6
  # the renderer's PDF, EPS and SVG rasterised for the decoders: pdftoppm,
  # Ghostscript, rsvg-convert
  poppler-utils ghostscript librsvg2-bin
  # the WebAssembly build (web/): emscripten, and stb_image_write's deflate
  # for PNG and PDF where there is no zlib
  emscripten libstb-dev
  # the web page's tests: headless Chromium (driven by puppeteer-core from npm)
  chromium
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Node.js and npm for the web package and its tests, from Debian unless a
# Node.js with its own npm is already installed (Debian's npm would conflict
# with it).
command -v node >/dev/null || missing+=(nodejs)
command -v npm >/dev/null || missing+=(npm)

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing missing packages: ${missing[*]}" >&2
SUDO=()
if [[ $(id -u) -ne 0 ]]; then
  if command -v sudo >/dev/null; then
    SUDO=(sudo)
  else
    echo "error: need root or sudo to install: ${missing[*]}" >&2
    exit 1
  fi
fi
export DEBIAN_FRONTEND=noninteractive
"${SUDO[@]}" apt-get update -qq
"${SUDO[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
