#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The packed package as users get it (run by scripts/test-web.sh):
#   test.sh TARBALL
# installs it, offline, into an ES module project and a CommonJS one (as
# npm init -y makes it), compiles each with tsc --strict (TypeScript from
# this folder's package-lock.json) and runs it; runs npx ecc200, whose PNG
# dmtxread must read, and checks its exit statuses.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
tarball=$(realpath "$1")
(cd "$here" && npm ci --no-audit --no-fund --loglevel=error)
tsc=$here/node_modules/.bin/tsc
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "packaging: $*" >&2; exit 1; }

for kind in esm cjs; do
  mkdir "$work/$kind"
  cp "$here/$kind"/* "$work/$kind/"
  cd "$work/$kind"
  if [[ $kind == esm ]]; then
    printf '{ "name": "esm-consumer", "private": true, "type": "module" }\n' > package.json
  else
    npm init -y >/dev/null
  fi
  npm install --offline --no-audit --no-fund --loglevel=error "$tarball"
  "$tsc" -p tsconfig.json
  [[ -f tsconfig.bundler.json ]] && "$tsc" -p tsconfig.bundler.json
  node dist/index.js
done

# Plain JavaScript, both ways in, in the CommonJS project.
node -e "const e = require('ecc200'); if (e.encode('A').rows !== 10 || typeof e.default.toCanvas !== 'function') process.exit(1)" \
  || fail "require('ecc200') failed"
node --input-type=module -e "import e, { encode } from 'ecc200'; if (e.encode !== encode) process.exit(1)" \
  || fail "import ecc200 from 'ecc200' failed"

# The command.
npx --no-install ecc200 'Hello, npx' -o hello.png
[[ $(dmtxread -N1 hello.png) == 'Hello, npx' ]] || fail "dmtxread did not read npx ecc200's PNG"
npx --no-install ecc200 --format svg --module 4 A | grep -q '<svg' || fail "npx ecc200 --format svg wrote no SVG"
status=0; npx --no-install ecc200 --no-such-option A 2>/dev/null || status=$?
[[ $status == 2 ]] || fail "a bad option exited $status, not 2"
status=0; npx --no-install ecc200 --size 10x10 -o full.png "$(printf 'x%.0s' {1..100})" 2>/dev/null || status=$?
[[ $status == 1 && ! -e full.png ]] || fail "data too long for the size exited $status (not 1) or left a file"
# --shape any takes a rectangle where it is smaller than the square (14
# codewords: 12 x 26 before 18 x 18), as --rect does; a shape that is no
# shape, or another with --rect, is a usage error.
rows() { npx --no-install ecc200 "$@" --encodation ascii --format matrix ABCDEFGHIJKLMN | wc -l; }
[[ $(rows --shape any) == 12 && $(rows --rect) == 12 && $(rows --shape square) == 18 ]] \
  || fail "--shape any did not take the 12 x 26 rectangle (or --rect, --shape square another size)"
for bad in "--shape round" "--rect --shape square"; do
  status=0; npx --no-install ecc200 $bad A >/dev/null 2>&1 || status=$?
  [[ $status == 2 ]] || fail "$bad exited $status, not 2"
done
echo "packaging: ok"
