#!/usr/bin/env bash
# The WebAssembly build and the npm package: builds the module (if needed),
# runs the Node tests against the native tool (build/bin/ecc200, from
# scripts/build.sh), the native library's character sets (build/bin/charset_dump,
# or ECC200_CHARSET_DUMP) and the decoders, then packs the package with npm pack
# and installs the tarball, offline, into an empty project that imports it
# by name (web/tests/consumer/use.mjs).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/build-web.sh
ECC200_CLI=${ECC200_CLI:-$PWD/build/bin/ecc200} node --test web/tests/*.test.mjs

consumer=$(mktemp -d)
trap 'rm -rf "$consumer"' EXIT
tarball=$(cd web/package && npm pack --silent --pack-destination "$consumer" | tail -1)
cd "$consumer"
printf '{ "name": "consumer", "private": true, "type": "module" }\n' > package.json
npm install --offline --no-audit --no-fund --silent "./$tarball"
cp "$OLDPWD/web/tests/consumer/use.mjs" .
node use.mjs
