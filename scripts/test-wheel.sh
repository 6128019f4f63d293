#!/bin/sh
# Builds the Python wheel from the libraries in LIBDIR, installs it into a
# fresh venv made from the python3 on PATH (any Python 3.9+, not only
# Debian's), and runs python/tests there against the installed wheel.
#
#   scripts/test-wheel.sh LIBDIR [TOOL]
#
# LIBDIR holds libecc200.so.1 and libecc200_render.so.1 (build/lib);
# TOOL is the ecc200 tool the tests compare with. Offline: the wheel is
# built by Debian's python3 (python3-setuptools, python3-wheel, python3-pip),
# the venv's pip installs it with --no-index, and Debian's pytest (pure
# Python) is put last on the venv's path, after the venv's site-packages.
set -eu
LIBDIR=$(cd "$1" && pwd)
TOOL=${2:+$(cd "$(dirname "$2")" && pwd)/$(basename "$2")}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
PYTHON=${PYTHON:-python3}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# Build from a copy: an in-tree build would leave build/ and *.egg-info in python/.
cp -r "$ROOT/python" "$WORK/src"
rm -rf "$WORK/src/build" "$WORK/src"/*.egg-info
(cd "$WORK/src" && ECC200_LIBDIR="$LIBDIR" /usr/bin/python3 -m pip wheel -q \
  --no-build-isolation --no-deps --no-index -w "$WORK/dist" .)
wheel=$(ls "$WORK"/dist/ecc200-*.whl)
echo "built $(basename "$wheel")"

# The wheel's libraries carry no run path: a build tree's (with its empty
# entry, the current directory) would have the loader look there first.
mkdir "$WORK/unpacked"
(cd "$WORK/unpacked" && /usr/bin/python3 -m zipfile -e "$wheel" .)
for lib in "$WORK"/unpacked/ecc200/lib*.so.*; do
  if readelf -d "$lib" | grep -qE 'R(UN)?PATH'; then
    echo "test-wheel: $(basename "$lib") has a run path: $(readelf -d "$lib" | grep -E 'R(UN)?PATH')" >&2
    exit 1
  fi
done

"$PYTHON" -m venv "$WORK/venv"
"$WORK/venv/bin/python" -m pip install -q --no-index "$wheel"

cd "$WORK"
env -u LD_LIBRARY_PATH -u ECC200_LIBRARY -u PYTHONPATH PYTHONDONTWRITEBYTECODE=1 \
  ECC200_TOOL="$TOOL" ECC200_EXPECT_WHEEL="$WORK/venv" \
  "$WORK/venv/bin/python" -c '
import sys
sys.path.append("/usr/lib/python3/dist-packages")  # pytest only: last, after the venv
import pytest
sys.exit(pytest.main(["-q", "-rs", "-p", "no:cacheprovider", sys.argv[1]]))
' "$ROOT/python/tests"
