"""Checks that the code in the README and the pages of docs/ is code that
builds and runs in CI.

A fenced block right after the line `<!-- same as PATH -->` must appear in
the file PATH (relative to the project's root) as it is: the same lines, in
order, one after the other.

    python3 tests/install/readme_snippets.py README.md docs/*.md
"""
import pathlib
import re
import sys

MARK = re.compile(r"^<!-- same as (\S+) -->\s*$")


def blocks(lines):
    """(path, block lines, line number) of each marked fenced block."""
    i = 0
    while i < len(lines):
        m = MARK.match(lines[i])
        i += 1
        if not m:
            continue
        while i < len(lines) and not lines[i].strip():
            i += 1
        if i == len(lines) or not lines[i].startswith("```"):
            yield m.group(1), None, i
            continue
        start = i + 1
        end = start
        while end < len(lines) and not lines[end].startswith("```"):
            end += 1
        yield m.group(1), lines[start:end], start + 1
        i = end + 1


def contains(haystack, needle):
    n = len(needle)
    return any(haystack[k:k + n] == needle for k in range(len(haystack) - n + 1))


ROOT = pathlib.Path(__file__).resolve().parents[2]


def check(readme, faults):
    """Checks one page's marked blocks against the project's files; returns
    how many it checked."""
    readme = pathlib.Path(readme)
    lines = [l.rstrip() for l in readme.read_text().splitlines()]
    checked = 0
    for path, block, line in blocks(lines):
        if block is None:
            faults.append(f"{readme}:{line}: no code block after the mark for {path}")
            continue
        source = ROOT / path
        if not source.is_file():
            faults.append(f"{readme}:{line}: {path} does not exist")
        elif not contains([l.rstrip() for l in source.read_text().splitlines()], block):
            faults.append(f"{readme}:{line}: the block is not in {path} as it stands")
        checked += 1
    return checked


def main(pages):
    faults = []
    checked = sum(check(page, faults) for page in pages)
    for fault in faults:
        print(fault, file=sys.stderr)
    if not faults:
        print(f"   {checked} blocks of {len(pages)} pages are the code of the files they name")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:] or ["README.md"]))
