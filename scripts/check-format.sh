#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Fails when a C or C++ source of the project is not laid out as
# .clang-format says (clang-format 14), and names the files.
#
#   scripts/check-format.sh            every tracked source
#   scripts/check-format.sh FILE...    only these
#
# The sources are the files git tracks with the endings below, so build
# trees and node_modules are never looked at; outside a git checkout (an
# unpacked source archive) they are found on disk with those directories
# left out. Generated files keep their generator's layout and are not
# checked: AiTable.inc, written by scripts/gen-gs1-table.py (whose --check
# compares it byte for byte), and OcrB.inc, the built-in font's outlines
# and program as scripts/gen-font-table.py writes them.
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=${CLANG_FORMAT:-clang-format}
if ! command -v "$clang_format" >/dev/null; then
  echo "check-format: $clang_format not found (Debian package clang-format)" >&2
  exit 1
fi
# Another major version lays some constructs out differently; say so rather
# than report files that clang-format 14 finds clean.
version=$("$clang_format" --version | sed -n 's/.*version \([0-9]*\)\..*/\1/p')
if [[ $version != 14 ]]; then
  echo "check-format: warning: $clang_format is version ${version:-unknown}, the tree is kept with 14" >&2
fi

patterns=('*.c' '*.cc' '*.cpp' '*.cxx' '*.h' '*.hh' '*.hpp' '*.hxx' '*.inc')
generated=(encoder/src/gs1/AiTable.inc render/src/fonts/OcrB.inc)
files=()
if (($# > 0)); then
  files=("$@")
elif git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  # Tracked files only; one deleted in the working tree but not yet in the
  # index is skipped.
  while IFS= read -r -d '' f; do
    [[ -f $f ]] && files+=("$f")
  done < <(git ls-files -z -- "${patterns[@]}")
else
  names=()
  for p in "${patterns[@]}"; do names+=(-o -name "$p"); done
  while IFS= read -r -d '' f; do
    files+=("${f#./}")
  done < <(find . \( -name .git -o -name 'build' -o -name 'build-*' -o -name node_modules \
    -o -name .cache \) -prune -o -type f \( "${names[@]:1}" \) -print0 | sort -z)
fi

if ((${#files[@]} == 0)); then
  echo "check-format: no C or C++ files found" >&2
  exit 1
fi

bad=()
checked=0
for f in "${files[@]}"; do
  for g in "${generated[@]}"; do
    [[ $f == "$g" ]] && continue 2
  done
  checked=$((checked + 1))
  if ! "$clang_format" --dry-run -Werror "$f" >/dev/null 2>&1; then
    bad+=("$f")
  fi
done

if ((${#bad[@]} > 0)); then
  echo "check-format: ${#bad[@]} of $checked files are not formatted:" >&2
  for f in "${bad[@]}"; do
    echo "  $f" >&2
  done
  # The first differences, so a failed CI run shows what is wrong.
  "$clang_format" --dry-run "${bad[0]}" 2>&1 | head -n 20 >&2
  echo "Fix with: $clang_format -i FILE  (every one: $clang_format -i ${bad[*]})" >&2
  exit 1
fi
echo "check-format: $checked files formatted"

# Every source file says its licence in its first lines (a shebang or
# doctype may come first), as REUSE and Debian's tools read it.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  unlicensed=()
  while IFS= read -r -d '' f; do
    [[ -f $f && $f != */corpus/* ]] || continue
    head -n 3 "$f" | grep -q 'SPDX-License-Identifier: Apache-2.0' || unlicensed+=("$f")
  done < <(git ls-files -z -- "${patterns[@]}" '*.js' '*.mjs' '*.cjs' '*.ts' '*.py' '*.sh' \
    '*.cmake' '*CMakeLists.txt' '*.css' '*.html' '*.toml' '*.py.in' '*.cmake.in')
  if ((${#unlicensed[@]} > 0)); then
    echo "check-format: ${#unlicensed[@]} files lack an SPDX-License-Identifier line:" >&2
    printf '  %s\n' "${unlicensed[@]}" >&2
    exit 1
  fi
  echo "check-format: every source file carries its SPDX licence line"
fi
