#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Whole runs of the ecc200 program against the zint program, side by side
# with hyperfine: one PNG of "Hello, world" (8 pixels a module, a quiet zone
# of 2 modules, 160 x 160 pixels for both), and a batch of 10,000 lines into
# PNG files. Prints hyperfine's figures and the machine they ran on.
#
#   scripts/bench-cli.sh [BUILD_DIR]     (default build; built when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build}
ECC200="$PWD/$BUILD_DIR/bin/ecc200"
if [[ ! -x $ECC200 ]]; then
  bash scripts/build.sh
  ECC200="$PWD/build/bin/ecc200"
fi
for tool in zint hyperfine; do
  command -v "$tool" >/dev/null || { echo "error: $tool is missing (scripts/install-deps.sh)" >&2; exit 1; }
done

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
for i in $(seq 1 10000); do printf 'LOT-2027-%05d SERIAL %010d\n' "$i" $((i * 7919)); done >"$WORK/lines.txt"

# zint draws a Data Matrix with a quiet zone of 1 module; one more module of
# whitespace on each side gives the same 2 modules and the same image size.
# Its --scale 4 is 8 pixels a module in PNG.
ZINT=(zint -b DATAMATRIX --square --quietzones --whitesp=1 --vwhitesp=1 --scale=4)

echo "Machine: $(nproc) cores, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ //')"
echo "Versions: $("$ECC200" --version), $(zint --version 2>&1 | head -1), $(hyperfine --version)"
echo

echo "== One PNG, \"Hello, world\", 8 px a module, quiet zone 2 =="
hyperfine -N --warmup 100 --runs 2000 \
  --export-markdown "$WORK/single.md" \
  -n ecc200 "$ECC200 -o $WORK/ecc200.png 'Hello, world'" \
  -n zint "${ZINT[*]} -d 'Hello, world' -o $WORK/zint.png"
echo
echo "== Batch of 10,000 lines into PNG files (fresh directory each run) =="
# Both must write every file.
mkdir "$WORK/zint-out"
"$ECC200" --batch "$WORK/lines.txt" --outdir "$WORK/ecc200-out" 2>/dev/null
"${ZINT[@]}" --batch -i "$WORK/lines.txt" -o "$WORK/zint-out/~~~~~~.png" >/dev/null
for dir in ecc200-out zint-out; do
  count=$(find "$WORK/$dir" -name '*.png' | wc -l)
  [[ $count -eq 10000 ]] || { echo "error: $dir holds $count files, not 10000" >&2; exit 1; }
done
hyperfine --warmup 1 --runs 10 \
  --prepare "rm -rf $WORK/ecc200-out $WORK/zint-out; mkdir $WORK/zint-out" \
  --export-markdown "$WORK/batch.md" \
  -n "ecc200 --batch" "$ECC200 --batch $WORK/lines.txt --outdir $WORK/ecc200-out" \
  -n "zint --batch" "${ZINT[*]} --batch -i $WORK/lines.txt -o '$WORK/zint-out/~~~~~~.png'"
echo
cat "$WORK/single.md"
echo
cat "$WORK/batch.md"
