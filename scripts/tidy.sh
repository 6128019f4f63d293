#!/usr/bin/env bash
# SPDX-License-Identifier: Apache-2.0
# Runs clang-tidy 14 with the checks of .clang-tidy over the project's own
# C and C++ sources and fails on any finding (every warning is an error
# there). Needs build/ configured (its compile_commands.json), as
# scripts/build.sh leaves it.
#
#   scripts/tidy.sh              every source below
#   scripts/tidy.sh FILE...      only these
#
# The sources are build/compile_commands.json's below encoder/, render/, cli/, app/,
# tests/, bench/ and examples/ (the build tree's own, Qt's moc and rcc
# output, are not), and the fuzz targets and the consumer examples, which
# that build does not compile: they get the include paths they are built
# with. Headers are checked through the sources that include them, the
# project's only. web/src/binding.cpp is not covered: it needs emscripten's
# headers and compiles only in the WebAssembly build.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${BUILD_DIR:-build}
jobs=${TIDY_JOBS:-$(nproc)}
clang_tidy=${CLANG_TIDY:-clang-tidy}

if ! command -v "$clang_tidy" >/dev/null; then
  echo "tidy: $clang_tidy not found (Debian package clang-tidy)" >&2
  exit 1
fi
version=$("$clang_tidy" --version | sed -n 's/.*LLVM version \([0-9]*\)\..*/\1/p')
if [[ $version != 14 ]]; then
  echo "tidy: warning: $clang_tidy is version ${version:-unknown}, the checks are kept with 14" >&2
fi
if [[ ! -f $build/compile_commands.json ]]; then
  echo "tidy: no $build/compile_commands.json: run scripts/build.sh first" >&2
  exit 1
fi

# The compile database clang-tidy reads: the build's entries for the
# project's sources, and the ones the build leaves out.
db=$build/tidy
mkdir -p "$db"
python3 - "$root" "$build/compile_commands.json" "$db/compile_commands.json" <<'EOF'
import json, os, subprocess, sys

root, source, target = sys.argv[1:]
dirs = ("encoder", "render", "cli", "app", "tests", "bench", "examples")
entries = []
for e in json.load(open(source)):
    rel = os.path.relpath(os.path.join(e["directory"], e["file"]), root)
    if rel.split(os.sep)[0] in dirs:
        entries.append(e)

tracked = subprocess.run(["git", "ls-files", "fuzz/*.cpp", "examples/consumer/*.c",
                          "examples/consumer/*.cpp"], cwd=root, capture_output=True,
                         text=True).stdout.split()
if not tracked:  # not a git checkout
    tracked = sorted(os.path.join(d, f) for d in ("fuzz", "examples/consumer")
                     for f in os.listdir(os.path.join(root, d)) if f.endswith((".c", ".cpp")))
inc = lambda *p: "-I" + os.path.join(root, *p)
for rel in tracked:
    if rel.startswith("fuzz/"):
        args = ["c++", "-std=c++20", inc("encoder", "include"), inc("encoder", "include", "ecc200"),
                inc("render", "include"), inc("encoder", "src"), inc("tests", "support")]
    elif rel.endswith(".c"):
        args = ["cc", "-std=c99", inc("encoder", "include"), inc("encoder", "include", "ecc200"),
                inc("render", "include")]
    else:
        args = ["c++", "-std=c++20", inc("encoder", "include"), inc("encoder", "include", "ecc200"),
                inc("render", "include")]
    entries.append({"directory": root, "file": os.path.join(root, rel),
                    "arguments": args + ["-c", os.path.join(root, rel)]})
json.dump(entries, open(target, "w"), indent=1)
EOF

files=("$@")
if ((${#files[@]} == 0)); then
  mapfile -t files < <(python3 -c 'import json, sys
for e in json.load(open(sys.argv[1])): print(e["file"])' "$db/compile_commands.json" | sort -u)
fi

# Findings in the project's headers count, those in system headers and the
# build tree do not.
filter="^$(printf '%s' "$root" | sed 's/[][\\.*^$+?(){}|]/\\&/g')/(encoder|render|cli|app|tests|bench|fuzz|examples)/"

# One clang-tidy a file, its report printed whole when it fails.
start=$SECONDS
status=0
printf '%s\0' "${files[@]}" | xargs -0 -n1 -P"$jobs" bash -c '
  if ! out=$("$0" -p "$1" --quiet --header-filter="$2" "$3" 2>&1); then
    # Without the count of warnings clang leaves behind in system headers.
    printf "%s\n" "$out" | grep -v "^[0-9]* warnings\? generated\.$"
    echo "tidy: FAILED $3" >&2
    exit 1
  fi' "$clang_tidy" "$db" "$filter" || status=$?
if ((status != 0)); then
  echo "tidy: findings above; one file again with: $clang_tidy -p $db FILE" >&2
  exit 1
fi
echo "tidy: ${#files[@]} files clean in $((SECONDS - start)) s"
