#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The page (web/page/) in headless Chromium: builds the WebAssembly package
# (incrementally), installs the test's npm packages from
# web/tests/browser/package-lock.json, and runs web/tests/browser/page.test.mjs
# (it serves web/ itself on a free port and decodes what the page draws with
# ZXingReader; the package's character sets against build/bin/charset_dump,
# from scripts/build.sh). Needs chromium, zxing-cpp-tools, dmtx-utils,
# ghostscript, librsvg2-bin, poppler-utils (scripts/install-deps.sh). Then bundlers.test.mjs: the packed
# package in a page bundled by esbuild and by vite (from the same lockfile),
# drawn on canvases and as inline SVG in Chromium and decoded.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build-web.sh

cd web/tests/browser
PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
export CHROMIUM=${CHROMIUM:-$(command -v chromium || echo /usr/bin/chromium)}
node page.test.mjs
node bundlers.test.mjs
