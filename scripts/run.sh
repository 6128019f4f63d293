#!/usr/bin/env bash
# Builds the project and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [[ -x build/bin/ecc200-demo ]]; then
  exec build/bin/ecc200-demo "$@"
fi
exec build/bin/ecc200-example "$@"
