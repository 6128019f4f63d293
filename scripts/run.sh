#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Builds the project and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [[ -x build/bin/ecc200-demo ]]; then
  # Without a display Qt aborts; say so and how to run it anyway.
  if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "ecc200-demo needs a display and none is set (DISPLAY, WAYLAND_DISPLAY); to run it anyway on a virtual one: xvfb-run -a scripts/run.sh" >&2
    exit 1
  fi
  exec build/bin/ecc200-demo "$@"
fi
exec build/bin/ecc200-example "$@"
