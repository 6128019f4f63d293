#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# The WebAssembly build and the npm package: builds the module (if needed),
# runs the Node tests against the native tool (build/bin/ecc200, from
# scripts/build.sh), the native library's character sets (build/bin/charset_dump,
# or ECC200_CHARSET_DUMP) and the decoders, then packs the package with npm pack
# and installs the tarball, offline, into an ES module project and a CommonJS
# one compiled with tsc --strict (web/tests/packaging/test.sh, npx ecc200
# too); last, a clone of the committed tree packs a working package by
# itself (prepack builds the module).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build-web.sh
ECC200_CLI=${ECC200_CLI:-$PWD/build/bin/ecc200} node --test web/tests/*.test.mjs

consumer=$(mktemp -d)
trap 'rm -rf "$consumer"' EXIT
# The package carries the project's licence, and says so.
cmp -s LICENSE web/package/LICENSE || { echo "test-web: web/package/LICENSE is not LICENSE" >&2; exit 1; }
[[ $(node -p "require('./web/package/package.json').license") == Apache-2.0 ]] \
  || { echo "test-web: package.json's licence is not Apache-2.0" >&2; exit 1; }
tarball=$(cd web/package && npm pack --silent --pack-destination "$consumer" 2>/dev/null | tail -1)
contents=$(tar -tzf "$consumer/$tarball")
for f in LICENSE NOTICE; do
  grep -qx "package/$f" <<<"$contents" || { echo "test-web: the tarball lacks $f" >&2; exit 1; }
done
bash web/tests/packaging/test.sh "$consumer/$tarball"

# A fresh clone has no lib/: npm pack builds it (prepack), and the package
# works. The clone is of the committed tree.
clone=$consumer/clone
mkdir "$consumer/clean"
git clone -q --no-hardlinks "$PWD" "$clone"
clean=$(cd "$clone/web/package" && npm pack --silent --pack-destination "$consumer/clean" 2>/dev/null | tail -1)
[[ $(tar -tzf "$consumer/clean/$clean" | sort) == $(sort <<<"$contents") ]] \
  || { echo "test-web: the clone's tarball holds other files than the worktree's" >&2; exit 1; }
mkdir "$consumer/clean/use" && cd "$consumer/clean/use"
printf '{ "name": "consumer", "private": true, "type": "module" }\n' > package.json
npm install --offline --no-audit --no-fund --silent "../$clean"
cp "$OLDPWD/web/tests/consumer/use.mjs" .
node use.mjs
