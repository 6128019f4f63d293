#!/bin/sh
# SPDX-License-Identifier: Apache-2.0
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

# The wheel is self-contained: its libraries' run path is $ORIGIN alone
# (the renderer finds libecc200.so.1 beside it), they need nothing beyond
# each other and libc, libm, libstdc++ and libgcc_s (glibc's loader
# ld-linux counted with libc; no libpng, zlib or cairo), and no path of the build is anywhere in the wheel.
mkdir "$WORK/unpacked"
(cd "$WORK/unpacked" && /usr/bin/python3 -m zipfile -e "$wheel" .)
ours=$(cd "$WORK/unpacked/ecc200" && ls lib*.so.* | tr "\n" " ")
for lib in "$WORK"/unpacked/ecc200/lib*.so.*; do
  name=$(basename "$lib")
  runpath=$(readelf -d "$lib" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
  if readelf -d "$lib" | grep -q '(RPATH)' || [ "${runpath:-\$ORIGIN}" != '$ORIGIN' ]; then
    echo "test-wheel: $name: a run path other than \$ORIGIN: $(readelf -d "$lib" | grep PATH)" >&2
    exit 1
  fi
  for needed in $(readelf -d "$lib" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    case " $ours libc.so.6 libm.so.6 libstdc++.so.6 libgcc_s.so.1 ld-linux-x86-64.so.2 " in
      *" $needed "*) ;;
      *) echo "test-wheel: $name needs $needed, which the wheel lacks" >&2; exit 1 ;;
    esac
  done
done
if [ "$(readelf -d "$WORK/unpacked/ecc200/libecc200_render.so.1" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')" != '$ORIGIN' ]; then
  echo "test-wheel: libecc200_render.so.1 has no run path \$ORIGIN" >&2
  exit 1
fi
for path in "$ROOT" "$LIBDIR" "$WORK"; do
  if grep -rlaF "$path" "$WORK/unpacked" >&2; then
    echo "test-wheel: the files above hold the build's path $path" >&2
    exit 1
  fi
done

"$PYTHON" -m venv "$WORK/venv"
"$WORK/venv/bin/python" -m pip install -q --no-index "$wheel"

# Run from a directory that holds a libpng16.so.16 of its own (any small
# library renamed), found first on LD_LIBRARY_PATH: drawing PNG and PDF
# loads the wheel's renderer and nothing else, neither that libpng nor the
# system's (Python may load zlib for modules of its own before).
mkdir "$WORK/run"
cp "$WORK/unpacked/ecc200/libecc200.so.1" "$WORK/run/libpng16.so.16"
cd "$WORK/run"
env -u ECC200_LIBRARY -u PYTHONPATH LD_LIBRARY_PATH="$WORK/run" PYTHONDONTWRITEBYTECODE=1 \
  "$WORK/venv/bin/python" -c '
import os, sys
import ecc200

def libraries():
    with open("/proc/self/maps") as maps:
        return {line.split()[-1] for line in maps if ".so" in line}

symbol = ecc200.encode("Hello, world")
before = libraries()
assert symbol.png().startswith(b"\x89PNG") and symbol.pdf().startswith(b"%PDF-")
after = libraries()
renderer = os.path.join(os.path.dirname(ecc200.__file__), "libecc200_render.so.1")
if after - before != {renderer} or any("libpng" in name for name in after):
    sys.exit("test-wheel: drawing loaded " + ", ".join(sorted(after - before)))
'
echo "the wheel draws PNG and PDF without libpng, zlib or cairo"

env -u LD_LIBRARY_PATH -u ECC200_LIBRARY -u PYTHONPATH PYTHONDONTWRITEBYTECODE=1 \
  ECC200_TOOL="$TOOL" ECC200_EXPECT_WHEEL="$WORK/venv" \
  "$WORK/venv/bin/python" -c '
import sys
sys.path.append("/usr/lib/python3/dist-packages")  # pytest only: last, after the venv
import pytest
sys.exit(pytest.main(["-q", "-rs", "-p", "no:cacheprovider", sys.argv[1]]))
' "$ROOT/python/tests"
