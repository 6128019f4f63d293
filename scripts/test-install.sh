#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Uses the library as its users do, from an installed tree and from the .deb:
#
#  1. cmake --install into a scratch prefix; every header compiles alone.
#  2. examples/consumer built outside the project, by find_package (shared
#     and static) and by pkg-config (shared, and static with --static), in
#     C++, C and Python:
#     each prints the same matrix as `ecc200 --format matrix TEXT`, and
#     fails as the tool does when the text does not fit; the label programs
#     draw PNG, SVG, PDF and EPS in memory through the renderer, byte for
#     byte the tool's files, which the decoders read.
#  3. examples/subproject: the source tree inside another project
#     (add_subdirectory), every test dependency out of reach: only the
#     libraries built, under the installed names and of the same kinds,
#     and none of the project's flags, build type or install rules on the
#     parent; its programs print the tool's matrix and draw its PNG.
#  4. tests/capi/capi_test.c (C99) and pytest (python/tests) against the
#     installed tree.
#  5. The man page names every option of --help; the desktop entry
#     validates; the icons have their sizes.
#  6. cpack -G DEB: the five packages, the files each holds (each with its
#     copyright and changelog, none in two), their Depends (Qt for the
#     window alone), shlibs, symbols and ldconfig trigger, lintian, apt's
#     simulated install, and the tool and the Python module run from the
#     unpacked packages.
#  7. Only with ECC200_TEST_APT_INSTALL=1 (or as root where CI is set), and
#     no ecc200 package installed before: `apt-get install` libecc200-dev and
#     ecc200 alone, the consumer built against /usr, the tool run, then both
#     purged again.
#  8. The code of the README and docs/ is the code above, and their C and
#     C++ blocks compile with -Wall -Wextra -Werror under GCC and Clang
#     (tests/install/readme_snippets.py).
#
#   scripts/test-install.sh [BUILD_DIR]      (default build, built by scripts/build.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
BUILD=${1:-build}
PYTHON=${PYTHON:-/usr/bin/python3}
start=$SECONDS

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
step() { echo "== install: $*"; }
fail() { echo "test-install: $*" >&2; exit 1; }

cmake --build "$BUILD" -j"$(nproc)" >"$WORK/build.log" 2>&1 || { tail -n 40 "$WORK/build.log" >&2; fail "cannot build $BUILD"; }
LIBDIR=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$BUILD/CMakeCache.txt")
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
[[ -n $LIBDIR && -n $VERSION ]] || fail "$BUILD/CMakeCache.txt: no CMAKE_INSTALL_LIBDIR or version"
# The Python package's files, every module of python/ecc200 and py.typed.
PY_FILES=$(cd python && printf 'ecc200/%s ' $(cd ecc200 && ls *.py) py.typed)

# --- 1. The installed tree -------------------------------------------------
step "cmake --install $BUILD --prefix (scratch)"
P=$WORK/prefix
cmake --install "$BUILD" --prefix "$P" >/dev/null
for f in include/ecc200/ECC200.h include/ecc200/ecc200_c.h include/ecc200/Export.h \
    include/ecc200/Render.h include/ecc200/ecc200_render.h \
    "$LIBDIR/libecc200.a" "$LIBDIR/libecc200.so" "$LIBDIR/libecc200.so.1" \
    "$LIBDIR/libecc200_render.a" "$LIBDIR/libecc200_render.so.1" "$LIBDIR/pkgconfig/ecc200_render.pc" \
    "$LIBDIR/cmake/ecc200/ecc200-config.cmake" "$LIBDIR/cmake/ecc200/ecc200-config-version.cmake" \
    "$LIBDIR/pkgconfig/ecc200.pc" ${PY_FILES//ecc200\//lib/python3/dist-packages/ecc200/} \
    bin/ecc200 bin/ecc200-demo share/man/man1/ecc200.1.gz share/applications/ecc200-demo.desktop \
    share/icons/hicolor/32x32/apps/ecc200-demo.png share/icons/hicolor/48x48/apps/ecc200-demo.png \
    share/icons/hicolor/scalable/apps/ecc200-demo.svg; do
  [[ -e $P/$f ]] || fail "not installed: $f"
done
[[ $(readlink "$P/$LIBDIR/libecc200.so") == libecc200.so.1 ]] || fail "libecc200.so is not a link to libecc200.so.1"

# Each header on its own, as a user's first #include.
for h in "$P"/include/ecc200/*.h; do
  echo "#include <ecc200/$(basename "$h")>" | c++ -std=c++20 -fsyntax-only -Wall -Wextra -Werror -I"$P/include" -x c++ - \
    || fail "ecc200/$(basename "$h") does not compile on its own"
done
for h in ecc200_c.h ecc200_render.h; do
  echo "#include <ecc200/$h>" | cc -std=c99 -pedantic-errors -fsyntax-only -Wall -Wextra -Werror -I"$P/include" -x c - \
    || fail "ecc200/$h is not C99"
done

# --- 2. The consumer, three ways ---------------------------------------------
step "examples/consumer: find_package (shared, static) and pkg-config"
cmake -S examples/consumer -B "$WORK/consumer-cmake" -DCMAKE_PREFIX_PATH="$P" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$WORK/consumer-cmake" >/dev/null
found=$(sed -n 's/^ecc200_DIR:PATH=//p' "$WORK/consumer-cmake/CMakeCache.txt")
[[ $found == "$P/$LIBDIR/cmake/ecc200" ]] || fail "find_package took $found"
for program in matrix matrix_c label label_c; do
  readelf -d "$WORK/consumer-cmake/$program" | grep -q 'NEEDED.*\[libecc200.so.1\]' \
    || fail "$program does not load libecc200.so.1"
  if readelf -d "$WORK/consumer-cmake/${program}_static" | grep -q libecc200; then
    fail "${program}_static loads libecc200.so"
  fi
done
for program in label label_c; do
  readelf -d "$WORK/consumer-cmake/$program" | grep -q 'NEEDED.*\[libecc200_render.so.1\]' \
    || fail "$program does not load libecc200_render.so.1"
done
# The encoder alone needs no libpng: neither the library nor its matrix programs load it.
for elf in "$P/$LIBDIR/libecc200.so.1" "$WORK/consumer-cmake/matrix" "$WORK/consumer-cmake/matrix_c"; do
  if readelf -d "$elf" | grep -qE 'NEEDED.*(libpng|libz)'; then fail "$elf loads libpng or zlib"; fi
done
# By pkg-config, the commands of the README.
export PKG_CONFIG_PATH=$P/$LIBDIR/pkgconfig
mkdir "$WORK/consumer-pc"
cp examples/consumer/main.cpp examples/consumer/matrix.c examples/consumer/label.cpp \
  examples/consumer/label.c "$WORK/consumer-pc"
(
cd "$WORK/consumer-pc"
c++ -std=c++20 main.cpp $(pkg-config --cflags --libs ecc200) -o matrix
cc -std=c99 matrix.c $(pkg-config --cflags --libs ecc200) -o matrix_c
c++ -std=c++20 label.cpp $(pkg-config --cflags --libs ecc200_render) -o label
cc -std=c99 label.c $(pkg-config --cflags --libs ecc200_render) -o label_c
)
# pkg-config --static links the static libraries with what they need
# (Libs.private, Requires.private): here from a directory that has no
# shared ones to fall back on.
mkdir "$WORK/consumer-pc-static" "$WORK/static-lib"
cp "$P/$LIBDIR"/libecc200.a "$P/$LIBDIR"/libecc200_render.a "$WORK/static-lib"
static_pc() { pkg-config --static --define-variable=libdir="$WORK/static-lib" "$@"; }
(
cd "$WORK/consumer-pc"
c++ -std=c++20 main.cpp $(static_pc --cflags --libs ecc200) -o "$WORK/consumer-pc-static/matrix"
cc -std=c99 matrix.c $(static_pc --cflags --libs ecc200) -o "$WORK/consumer-pc-static/matrix_c"
c++ -std=c++20 label.cpp $(static_pc --cflags --libs ecc200_render) -o "$WORK/consumer-pc-static/label"
cc -std=c99 label.c $(static_pc --cflags --libs ecc200_render) -o "$WORK/consumer-pc-static/label_c"
) || fail "pkg-config --static does not link the static libraries"
for program in matrix matrix_c label label_c; do
  if readelf -d "$WORK/consumer-pc-static/$program" | grep -q libecc200; then
    fail "$program, linked by pkg-config --static, loads a libecc200 shared library"
  fi
done

consumers=(
  "$WORK/consumer-cmake/matrix" "$WORK/consumer-cmake/matrix_c"
  "$WORK/consumer-cmake/matrix_static" "$WORK/consumer-cmake/matrix_c_static"
  "env LD_LIBRARY_PATH=$P/$LIBDIR $WORK/consumer-pc/matrix"
  "env LD_LIBRARY_PATH=$P/$LIBDIR $WORK/consumer-pc/matrix_c"
  "$WORK/consumer-pc-static/matrix" "$WORK/consumer-pc-static/matrix_c"
  "env PYTHONPATH=$P/lib/python3/dist-packages $PYTHON examples/consumer/matrix.py"
)
texts=("Hello, world" "PART 12345" "-a dash first" "中文 UTF-8" "https://example.com/a?b=c&d=e"
       "$(printf '7%.0s' {1..300})")
for text in "${texts[@]}"; do
  "$P/bin/ecc200" --format matrix -- "$text" >"$WORK/want"
  for consumer in "${consumers[@]}"; do
    $consumer "$text" >"$WORK/got" || fail "$consumer '$text' failed"
    cmp -s "$WORK/want" "$WORK/got" || fail "$consumer '$text': not the tool's matrix"
  done
done
"$P/bin/ecc200" --encodation ascii --pads plain --format matrix "EncodeECC200 path" >"$WORK/want"
"$WORK/consumer-cmake/matrix" --ascii "EncodeECC200 path" | cmp -s "$WORK/want" - \
  || fail "EncodeECC200 through the shared library: not the tool's --encodation ascii --pads plain"

# Too long for any symbol: status 1 and the library's message everywhere
# (the C++ exception crosses from libecc200.so into the program).
long=$(printf 'x%.0s' {1..3200})
status=0; "$P/bin/ecc200" --format matrix "$long" >/dev/null 2>&1 || status=$?
[[ $status -eq 1 ]] || fail "the tool gave status $status for a text too long"
for consumer in "${consumers[@]}"; do
  status=0; $consumer "$long" >/dev/null 2>"$WORK/err" || status=$?
  [[ $status -eq 1 ]] && grep -q '数据超出二维码容量' "$WORK/err" \
    || fail "$consumer: status $status, '$(cat "$WORK/err")' for a text too long"
done
echo "   ${#consumers[@]} consumers x ${#texts[@]} texts: the tool's matrix; failures alike"

# Drawn in memory by C++ and C through the renderer: 0.5 mm a module at
# 300 dpi, the same bytes as the tool's files (PNG, SVG, PDF, EPS), and
# read back by libdmtx (the PDF rasterised by pdftoppm first).
labels=(
  "$WORK/consumer-cmake/label" "$WORK/consumer-cmake/label_c"
  "$WORK/consumer-cmake/label_static" "$WORK/consumer-cmake/label_c_static"
  "env LD_LIBRARY_PATH=$P/$LIBDIR $WORK/consumer-pc/label"
  "env LD_LIBRARY_PATH=$P/$LIBDIR $WORK/consumer-pc/label_c"
)
for format in png svg pdf eps; do
  "$P/bin/ecc200" --xdim 0.5mm --dpi 300 -o "$WORK/want.$format" "Label 2027"
  for label in "${labels[@]}"; do
    $label "Label 2027" "$WORK/got.$format" >/dev/null || fail "$label: $format failed"
    cmp -s "$WORK/want.$format" "$WORK/got.$format" || fail "$label: not the tool's $format"
  done
done
"$WORK/consumer-cmake/label" "Label 2027" "$WORK/got.png" >"$WORK/label.out"
grep -qx '0.5080 mm a module, 9.14 x 9.14 mm' "$WORK/label.out" || fail "label says $(cat "$WORK/label.out")"
[[ $(dmtxread -N1 "$WORK/got.png") == "Label 2027" ]] || fail "the label's PNG does not read back"
pdftoppm -r 300 -gray "$WORK/got.pdf" "$WORK/page"
[[ $(dmtxread -N1 "$WORK/page-1.pgm") == "Label 2027" ]] || fail "the label's PDF does not read back"
status=0; "$WORK/consumer-cmake/label_c" "$long" "$WORK/long.png" >/dev/null 2>"$WORK/err" || status=$?
[[ $status -eq 1 ]] && grep -q 'the data do not fit' "$WORK/err" || fail "label_c: status $status for a text too long"
echo "   ${#labels[@]} label programs x 4 formats: the tool's files, in memory"

# --- 3. The source tree inside another project --------------------------------
step "examples/subproject: add_subdirectory, no test dependency in sight"
# What the tests, the tool, the window, the benchmarks and the wheel look
# for, disabled or set to nothing that exists: CMake must report each as
# not used, that is never looked for. No build type: the parent's is left
# alone (empty), and the build at -O0 is quick.
SUB=$WORK/subproject
unused=(ZINT_INCLUDE_DIR=/nonexistent ZINT_LIBRARY=/nonexistent/libzint.so
        ECC200_WHEEL_PYTHON=/nonexistent/python3)
for package in Qt6 GTest ZXing benchmark CLI11 Python3 PkgConfig LibXml2 Threads; do
  unused+=("CMAKE_DISABLE_FIND_PACKAGE_$package=ON")
done
cmake -S examples/subproject -B "$SUB" "${unused[@]/#/-D}" -DCMAKE_EXPORT_COMPILE_COMMANDS=ON \
  >"$WORK/subproject.log" 2>&1 || { cat "$WORK/subproject.log" >&2; fail "examples/subproject: configure failed"; }
for var in "${unused[@]%%=*}"; do
  grep -qx "    $var" "$WORK/subproject.log" || fail "examples/subproject: the tree looked at $var"
done
cmake --build "$SUB" -j"$(nproc)" >>"$WORK/subproject.log" 2>&1 \
  || { tail -n 40 "$WORK/subproject.log" >&2; fail "examples/subproject: build failed"; }
grep -qx 'CMAKE_BUILD_TYPE:STRING=' "$SUB/CMakeCache.txt" \
  || fail "examples/subproject: the tree set $(grep '^CMAKE_BUILD_TYPE:' "$SUB/CMakeCache.txt")"
[[ ! -e $SUB/CPackConfig.cmake ]] || fail "examples/subproject: the tree set up CPack"
if grep -rl --include=cmake_install.cmake 'file(INSTALL' "$SUB"; then fail "examples/subproject: the tree installs files"; fi
built=$(cd "$SUB" && find . -type f \( -perm -u+x -o -name '*.a' -o -name '*.so*' \) -not -path '*/CMakeFiles/*' | sort | xargs)
[[ $built == "./ecc200/encoder/libecc200.a ./ecc200/encoder/libecc200.so.$VERSION ./ecc200/render/libecc200_render.a ./ecc200/render/libecc200_render.so.$VERSION ./label ./label_static ./matrix ./matrix_static" ]] \
  || fail "examples/subproject built $built"
# ecc200::ecc200 and ecc200::ecc200_render are the shared libraries, as installed.
readelf -d "$SUB/matrix" | grep -q 'NEEDED.*\[libecc200.so.1\]' || fail "the subproject's matrix does not load libecc200.so.1"
readelf -d "$SUB/label" | grep -q 'NEEDED.*\[libecc200_render.so.1\]' || fail "the subproject's label does not load libecc200_render.so.1"
for program in matrix_static label_static; do
  if readelf -d "$SUB/$program" | grep -q libecc200; then fail "the subproject's $program loads libecc200"; fi
done
# The project's warnings on its own code; neither they nor a sanitizer on the parent's.
"$PYTHON" - "$SUB/compile_commands.json" "$ROOT" <<'EOF' || fail "examples/subproject: compile flags (above)"
import json, sys
entries = json.load(open(sys.argv[1]))
ours = [e for e in entries if e["file"].startswith((sys.argv[2] + "/encoder/", sys.argv[2] + "/render/"))]
theirs = [e for e in entries if e["file"].startswith(sys.argv[2] + "/examples/consumer/")]
assert len(ours) > 20 and len(theirs) == 4, (len(ours), len(theirs))
for e in ours:
    assert {"-Wall", "-Wextra"} <= set(e["command"].split()), e["command"]
for e in theirs:
    flags = [f for f in e["command"].split() if f.startswith(("-W", "-fsanitize", "-fno-omit"))]
    assert not flags, (e["file"], flags)
EOF
for text in "${texts[@]}"; do
  "$P/bin/ecc200" --format matrix -- "$text" >"$WORK/want"
  for program in matrix matrix_static; do
    "$SUB/$program" "$text" | cmp -s "$WORK/want" - || fail "the subproject's $program '$text': not the tool's matrix"
  done
done
"$P/bin/ecc200" --xdim 0.5mm --dpi 300 -o "$WORK/want.png" "Label 2027"
for program in label label_static; do
  "$SUB/$program" "Label 2027" "$WORK/got.png" >/dev/null || fail "the subproject's $program failed"
  cmp -s "$WORK/want.png" "$WORK/got.png" || fail "the subproject's $program: not the tool's PNG"
done
echo "   4 programs and the 4 libraries built, ${#unused[@]} lookups never made; the tool's matrices and PNG"

# --- 4. The C interface and Python, installed ----------------------------------
step "tests/capi/capi_test.c, C99, by pkg-config"
cc -std=c99 -pedantic-errors -Wall -Wextra -Werror -DECC200_EXPECTED_VERSION="\"$VERSION\"" \
  tests/capi/capi_test.c $(pkg-config --cflags --libs ecc200_render) -pthread -o "$WORK/capi_test"
LD_LIBRARY_PATH=$P/$LIBDIR "$WORK/capi_test"

step "pytest python/tests"
env -u LD_LIBRARY_PATH -u ECC200_LIBRARY PYTHONDONTWRITEBYTECODE=1 PYTHONPATH="$P/lib/python3/dist-packages" \
  ECC200_TOOL="$P/bin/ecc200" "$PYTHON" -m pytest -q -p no:cacheprovider python/tests

# --- 5. Man page, desktop entry, icons ---------------------------------------
step "man page, desktop entry, icons"
zcat "$P/share/man/man1/ecc200.1.gz" | groff -k -man -Tutf8 -P-cbou 2>"$WORK/groff.err" >"$WORK/man.txt"
# Glyphs the terminal device lacks (the CJK example) are no fault of the page.
if grep -v "can't find special character" "$WORK/groff.err" | grep -q .; then
  cat "$WORK/groff.err" >&2; fail "groff warns about the man page"
fi
"$P/bin/ecc200" --help | grep -oE -- '--[a-z0-9][a-z0-9-]*' | sort -u | while read -r option; do
  grep -qF -- "$option" "$WORK/man.txt" || fail "the man page lacks $option"
done
desktop-file-validate "$P/share/applications/ecc200-demo.desktop"
"$PYTHON" - "$P/share/icons/hicolor" <<'EOF'
import pathlib, struct, sys, xml.etree.ElementTree as ET
root = pathlib.Path(sys.argv[1])
for png in root.glob("*x*/apps/ecc200-demo.png"):
    size = tuple(int(n) for n in png.parent.parent.name.split("x"))
    head = png.read_bytes()[:24]
    assert head[:8] == b"\x89PNG\r\n\x1a\n", png
    assert struct.unpack(">II", head[16:24]) == size, (png, struct.unpack(">II", head[16:24]))
ET.parse(root / "scalable/apps/ecc200-demo.svg")
EOF

# --- 6. The .deb packages ----------------------------------------------------
step "cpack -G DEB: five packages, lintian"
rm -rf "$BUILD/packages"
(cd "$BUILD" && cpack -G DEB >"$WORK/cpack.log" 2>&1) || { cat "$WORK/cpack.log" >&2; fail "cpack failed"; }
DEBVERSION=$VERSION-1
declare -A deb
for name in libecc200-1 libecc200-dev ecc200 ecc200-demo python3-ecc200; do
  deb[$name]=$(realpath "$BUILD/packages/${name}_${DEBVERSION}_$(dpkg --print-architecture).deb")
  [[ -f ${deb[$name]} ]] || fail "cpack made no $name: $(ls "$BUILD/packages")"
done
[[ $(ls "$BUILD"/packages/*.deb | wc -l) -eq 5 ]] || fail "cpack made $(ls "$BUILD/packages")"

# What each holds, and no file in two of them (dpkg would refuse the second).
declare -A holds=(
  [libecc200-1]="/usr/$LIBDIR/libecc200.so.$VERSION /usr/$LIBDIR/libecc200.so.1
                 /usr/$LIBDIR/libecc200_render.so.$VERSION /usr/$LIBDIR/libecc200_render.so.1"
  [libecc200-dev]="/usr/include/ecc200/ECC200.h /usr/include/ecc200/ecc200_c.h /usr/include/ecc200/Render.h
                   /usr/$LIBDIR/libecc200.so /usr/$LIBDIR/libecc200.a /usr/$LIBDIR/libecc200_render.so
                   /usr/$LIBDIR/libecc200_render.a /usr/$LIBDIR/cmake/ecc200/ecc200-config.cmake
                   /usr/$LIBDIR/pkgconfig/ecc200.pc /usr/$LIBDIR/pkgconfig/ecc200_render.pc"
  [ecc200]="/usr/bin/ecc200 /usr/share/man/man1/ecc200.1.gz"
  [ecc200-demo]="/usr/bin/ecc200-demo /usr/share/applications/ecc200-demo.desktop
                 /usr/share/icons/hicolor/48x48/apps/ecc200-demo.png /usr/share/icons/hicolor/scalable/apps/ecc200-demo.svg"
  [python3-ecc200]="${PY_FILES//ecc200\//\/usr/lib/python3/dist-packages/ecc200/}"
)
: >"$WORK/all-files"
for name in "${!deb[@]}"; do
  dpkg-deb -c "${deb[$name]}" | awk '$1 !~ /^d/ {print $6}' | sed 's|^\./|/|' >"$WORK/$name.files"
  cat "$WORK/$name.files" >>"$WORK/all-files"
  for f in ${holds[$name]} /usr/share/doc/$name/copyright /usr/share/doc/$name/changelog.Debian.gz; do
    grep -qxF -- "$f" "$WORK/$name.files" || fail "$name lacks $f"
  done
  dpkg-deb --fsys-tarfile "${deb[$name]}" | tar -xO "./usr/share/doc/$name/copyright" | cmp -s - packaging/debian/copyright \
    || fail "$name: its copyright is not packaging/debian/copyright"
  # ldconfig runs by trigger; no package has maintainer scripts.
  dpkg-deb --ctrl-tarfile "${deb[$name]}" | tar -t | grep -qE '(postinst|postrm|preinst|prerm)$' \
    && fail "$name has maintainer scripts"
  echo "   $name: $(wc -l <"$WORK/$name.files") files; Depends: $(dpkg-deb -f "${deb[$name]}" Depends)"
done
dups=$(sort "$WORK/all-files" | uniq -d)
[[ -z $dups ]] || fail "in two packages: $dups"

# Depends: each only what it uses. Qt for the window alone; the exact
# version of libecc200-1 where a package uses it; Debian's libpng for the
# library and the tool.
depends_of() { dpkg-deb -f "${deb[$1]}" Depends | tr ',|' '\n\n' | awk 'NF {print $1}'; }
for name in libecc200-1 libecc200-dev ecc200 python3-ecc200; do
  if depends_of "$name" | grep -qi qt; then fail "$name depends on Qt: $(dpkg-deb -f "${deb[$name]}" Depends)"; fi
done
for pair in "libecc200-1 libpng16-16" "libecc200-1 zlib1g" "libecc200-1 libstdc++6" \
    "ecc200 libpng16-16" "ecc200 zlib1g" "libecc200-dev libpng-dev" "ecc200-demo libqt6widgets6" \
    "python3-ecc200 python3"; do
  depends_of ${pair% *} | grep -qxF -- "${pair#* }" || fail "${pair% *} does not depend on ${pair#* }"
done
for name in libecc200-dev python3-ecc200; do
  dpkg-deb -f "${deb[$name]}" Depends | grep -qF "libecc200-1 (= $DEBVERSION)" || fail "$name: not libecc200-1 (= $DEBVERSION)"
done
ctrl() { dpkg-deb --ctrl-tarfile "${deb[libecc200-1]}" | tar -xO "./$1"; }
shlibs=$(ctrl shlibs)
grep -qxF "libecc200 1 libecc200-1 (>= $DEBVERSION)" <<<"$shlibs" || fail "libecc200-1's shlibs: $shlibs"
grep -qxF "libecc200_render 1 libecc200-1 (>= $DEBVERSION)" <<<"$shlibs" || fail "libecc200-1's shlibs: $shlibs"
grep -qx 'activate-noawait ldconfig' <<<"$(ctrl triggers)" || fail "libecc200-1 has no ldconfig trigger"
# Read whole before grep -q looks: grep stops at the first match, and a tar
# still writing into the pipe would fail the pipeline by SIGPIPE.
symbols=$(ctrl symbols)
grep -qx ' ecc200_encode@Base [0-9.]*' <<<"$symbols" || fail "libecc200-1's symbols lack ecc200_encode"
# The prefix written into the .pc is the package's.
dpkg-deb --fsys-tarfile "${deb[libecc200-dev]}" | tar -xO "./usr/$LIBDIR/pkgconfig/ecc200.pc" | grep -qx 'prefix=/usr' \
  || fail "libecc200-dev's ecc200.pc does not say prefix=/usr"

# Lintian: no error; each warning left has an override (packaging/debian/lintian/).
lintian --fail-on error,warning "${deb[@]}" >"$WORK/lintian.log" 2>&1 || { cat "$WORK/lintian.log" >&2; fail "lintian"; }
echo "   lintian: $(grep -c '^[EW]:' "$WORK/lintian.log" || true) errors or warnings"
# Whether apt would install them here, with what this machine's apt knows.
apt-get install -s "${deb[@]}" >"$WORK/apt.log" 2>&1 || { cat "$WORK/apt.log" >&2; fail "apt-get -s install refused the packages"; }

# Unpacked together, the programs find every library, and the module its own.
for name in "${!deb[@]}"; do dpkg-deb -x "${deb[$name]}" "$WORK/root"; done
while read -r elf; do
  if LD_LIBRARY_PATH="$WORK/root/usr/$LIBDIR" ldd "$elf" | grep -q 'not found'; then
    LD_LIBRARY_PATH="$WORK/root/usr/$LIBDIR" ldd "$elf" >&2; fail "$elf: a library is missing"
  fi
done < <(find "$WORK/root" -type f \( -path '*/bin/*' -o -name '*.so*' \))
# The tool loads Debian's libpng and zlib, no copies of its own.
readelf -d "$WORK/root/usr/bin/ecc200" | grep -q 'NEEDED.*\[libpng16.so.16\]' || fail "the tool does not load libpng16.so.16"
"$WORK/root/usr/bin/ecc200" --format matrix "Hello, world" | cmp -s - <("$P/bin/ecc200" --format matrix "Hello, world") \
  || fail "the packaged tool draws another symbol"
loaded=$(env -u LD_LIBRARY_PATH PYTHONPATH="$WORK/root/usr/lib/python3/dist-packages" "$PYTHON" -c \
  'import ecc200; assert ecc200.encode("x").png()[:4] == b"\x89PNG"; print(ecc200._lib._name)')
[[ $(realpath "$loaded") == "$WORK/root/usr/$LIBDIR/libecc200.so.$VERSION" ]] \
  || fail "the packaged module loaded $loaded"

# --- 7. A real install, only where asked ---------------------------------------
if [[ ${ECC200_TEST_APT_INSTALL:-0} == 1 || (-n ${CI:-} && $(id -u) -eq 0) ]]; then
  ours=(libecc200-1 libecc200-dev ecc200 ecc200-demo python3-ecc200)
  if dpkg-query -W -f='${Status}\n' "${ours[@]}" 2>/dev/null | grep -q 'install ok installed'; then
    echo "   apt install: skipped, an ecc200 package is installed already"
  else
    step "apt-get install libecc200-dev ecc200 (purged again afterwards)"
    SUDO=(); [[ $(id -u) -ne 0 ]] && SUDO=(sudo)
    installed=(libecc200-1 libecc200-dev ecc200)
    purge() { "${SUDO[@]}" apt-get purge -y -qq "${installed[@]}" >/dev/null 2>&1 || true; }
    trap 'purge; rm -rf "$WORK"' EXIT
    DEBIAN_FRONTEND=noninteractive "${SUDO[@]}" apt-get install -y -qq "${deb[libecc200-dev]}" "${deb[ecc200]}" \
      "${deb[libecc200-1]}" >"$WORK/apt-install.log" 2>&1 || { cat "$WORK/apt-install.log" >&2; fail "apt-get install"; }
    for name in ecc200-demo python3-ecc200; do
      if dpkg-query -W -f='${Status}' "$name" 2>/dev/null | grep -q 'install ok installed'; then fail "$name came along"; fi
    done
    [[ $(/usr/bin/ecc200 --version) == "ecc200 $VERSION" ]] || fail "/usr/bin/ecc200 --version"
    [[ $(env -u PKG_CONFIG_PATH pkg-config --modversion ecc200) == "$VERSION" ]] || fail "pkg-config in /usr"
    cmake -S examples/consumer -B "$WORK/consumer-system" -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$WORK/consumer-system" --target matrix label >/dev/null
    grep -qx "ecc200_DIR:PATH=/usr/$LIBDIR/cmake/ecc200" "$WORK/consumer-system/CMakeCache.txt" \
      || fail "the consumer did not find ecc200 in /usr"
    "$WORK/consumer-system/matrix" "Hello, world" | cmp -s - <(/usr/bin/ecc200 --format matrix "Hello, world") \
      || fail "the consumer against /usr draws another symbol"
    /usr/bin/ecc200 --xdim 0.5mm --dpi 300 -o "$WORK/sys-want.png" "Label 2027"
    "$WORK/consumer-system/label" "Label 2027" "$WORK/sys-got.png" >/dev/null
    cmp -s "$WORK/sys-want.png" "$WORK/sys-got.png" || fail "the label against /usr is not /usr/bin/ecc200's PNG"
    [[ $(dmtxread -N1 "$WORK/sys-want.png") == "Label 2027" ]] || fail "/usr/bin/ecc200's PNG does not read back"
    "${SUDO[@]}" apt-get purge -y -qq "${installed[@]}" >"$WORK/apt-purge.log" 2>&1 || { cat "$WORK/apt-purge.log" >&2; fail "apt-get purge"; }
    [[ ! -e /usr/bin/ecc200 && ! -e /usr/$LIBDIR/libecc200.so.1 ]] || fail "ecc200 files left after the purge"
    trap 'rm -rf "$WORK"' EXIT
    echo "   installed, used from /usr and purged"
  fi
fi

# --- 8. The README shows the code that ran above -----------------------------
step "README snippets"
"$PYTHON" tests/install/readme_snippets.py --compile README.md docs/*.md

echo "test-install: all passed in $((SECONDS - start)) s"
