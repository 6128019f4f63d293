# SPDX-License-Identifier: Apache-2.0
"""Checks that the code in the README and the pages of docs/ is code that
builds and runs in CI.

A fenced block right after the line `<!-- same as PATH -->` must appear in
the file PATH (relative to the project's root) as it is: the same lines, in
order, one after the other. A block after `<!-- builds in PATH -->` is a
fragment that PATH gives its names: its #include lines go where PATH has
the line `// @README includes@`, the rest where it has `// @README@`.

With --compile, every C and C++ block must carry one of the two marks, and
each compiles, as the file it names or in it, with -Wall -Wextra -Werror
(C99 and C++20) under every compiler of $README_CC (default gcc clang) and
$README_CXX (default g++ clang++), against the headers of the source tree.
Paths are the project root's.

    python3 tests/install/readme_snippets.py [--compile] README.md docs/*.md
"""
import os
import pathlib
import re
import subprocess
import sys

MARK = re.compile(r"^<!-- (same as|builds in) (\S+) -->\s*$")
FENCE = re.compile(r"^```(c|cpp|c\+\+)\s*$")
WARNINGS = ["-Wall", "-Wextra", "-Werror"]
ROOT = pathlib.Path(__file__).resolve().parents[2]


def blocks(lines):
    """(kind, path, block lines, line number) of each marked fenced block."""
    i = 0
    while i < len(lines):
        m = MARK.match(lines[i])
        i += 1
        if not m:
            continue
        while i < len(lines) and not lines[i].strip():
            i += 1
        if i == len(lines) or not lines[i].startswith("```"):
            yield m.group(1), m.group(2), None, i
            continue
        start = i + 1
        end = start
        while end < len(lines) and not lines[end].startswith("```"):
            end += 1
        yield m.group(1), m.group(2), lines[start:end], start + 1
        i = end + 1


def unmarked_code(lines):
    """Line numbers of the C and C++ blocks that no mark stands before."""
    previous = ""  # the last line with text outside the blocks
    inside = False
    for number, line in enumerate(lines, 1):
        if line.startswith("```"):
            if not inside and FENCE.match(line) and not MARK.match(previous):
                yield number
            inside = not inside
        elif line.strip() and not inside:
            previous = line


def fill(harness, block, readme, line):
    """The harness with the block in it, #line directives naming the README."""
    # Each keeps the other's lines blank, so that the README's line numbers hold.
    includes = [l if l.startswith("#include") else "" for l in block]
    body = ["" if l.startswith("#include") else l for l in block]
    out = []
    for k, text in enumerate(harness):
        if text.strip() == "// @README includes@":
            out += [f'#line {line} "{readme}"'] + includes + [f"#line {k + 2}"]
        elif text.strip() == "// @README@":
            out += [f'#line {line} "{readme}"'] + body + [f"#line {k + 2}"]
        else:
            out.append(text)
    return "\n".join(out) + "\n"


def compilers(language):
    variable, default = ("README_CXX", "g++ clang++") if language == "c++" else ("README_CC", "gcc clang")
    return os.environ.get(variable, default).split()


def compile_source(root, source, language, name):
    """Faults of compiling source (text) under every compiler."""
    include = ["encoder/include", "encoder/include/ecc200", "render/include", "render/include/ecc200"]
    standard = "-std=c++20" if language == "c++" else "-std=c99"
    faults = []
    for compiler in compilers(language):
        command = [compiler, standard, "-fsyntax-only", *WARNINGS,
                   *[f"-I{root / d}" for d in include], "-x", language, "-"]
        try:
            run = subprocess.run(command, input=source, text=True, capture_output=True)
        except FileNotFoundError:
            faults.append(f"{name}: no {compiler} to compile with")
            continue
        if run.returncode != 0:
            faults.append(f"{name}: does not compile with {compiler} {' '.join(WARNINGS)}:\n"
                          + run.stderr.rstrip())
    return faults


def language_of(path):
    return "c" if path.suffix == ".c" else "c++"


def contains(haystack, needle):
    n = len(needle)
    return any(haystack[k:k + n] == needle for k in range(len(haystack) - n + 1))


def check(readme, compile_too, faults):
    """Checks one page's marked blocks against the project's files, and with
    compile_too builds them; returns how many it checked and compiled."""
    readme = pathlib.Path(readme)
    lines = [l.rstrip() for l in readme.read_text().splitlines()]
    checked = compiled = 0
    for kind, path, block, line in blocks(lines):
        if block is None:
            faults.append(f"{readme}:{line}: no code block after the mark for {path}")
            continue
        source = ROOT / path
        checked += 1
        if not source.is_file():
            faults.append(f"{readme}:{line}: {path} does not exist")
            continue
        text = [l.rstrip() for l in source.read_text().splitlines()]
        if kind == "same as":
            if not contains(text, block):
                faults.append(f"{readme}:{line}: the block is not in {path} as it stands")
                continue
            if compile_too and source.suffix in (".c", ".cpp"):
                faults += compile_source(ROOT, source.read_text(), language_of(source),
                                         f"{readme}:{line} ({path})")
                compiled += 1
        elif compile_too:
            faults += compile_source(ROOT, fill(text, block, readme, line), language_of(source),
                                     f"{readme}:{line} (in {path})")
            compiled += 1
    if compile_too:
        for line in unmarked_code(lines):
            faults.append(f"{readme}:{line}: a C or C++ block with no mark to build it by")
    return checked, compiled


def main(arguments):
    compile_too = "--compile" in arguments
    pages = [a for a in arguments if a != "--compile"] or ["README.md"]
    faults = []
    counts = [check(page, compile_too, faults) for page in pages]
    checked = sum(c[0] for c in counts)
    compiled = sum(c[1] for c in counts)
    for fault in faults:
        print(fault, file=sys.stderr)
    if not faults:
        print(f"   {checked} blocks of {len(pages)} pages are the code of the files they name"
              + (f"; {compiled} compile with {' '.join(WARNINGS)} under "
                 f"{', '.join(compilers('c') + compilers('c++'))}" if compile_too else ""))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
