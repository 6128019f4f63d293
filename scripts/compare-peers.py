#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Compare the symbol size ecc200 picks with the sizes other encoders pick.

Each payload of a fixed corpus of real-world kinds (URLs, serials, GS1 digit
strings, X12 and EDIFACT segments, text in each case, Chinese in GBK and in
UTF-8, binary bytes) goes to ecc200 and to the encoders installed here:

  zint         zint -b 71 --square --binary --dump -i FILE  (minimal encodation)
  zint --fast  the same with --fast (the older look-ahead)
  dmtx -e a    dmtxwrite -e a -s s -d 1 -m 1 -o OUT.png FILE (ASCII only)
  dmtx -e b    dmtxwrite -e b -s s -d 1 -m 1 -o OUT.png FILE (its best mode)
  ZXing        ZXingWriter -margin 0 -size 1x1 DataMatrix TEXT OUT.png

All are asked for square symbols except ZXingWriter, which cannot be told and
picks a rectangle when one is smaller: such a size is shown with "(rect)" and
left out of the comparison. ZXingWriter takes Latin-1 text as a command-line
argument, so it gets no binary, NUL or Chinese payload (a dash in the table).

The verdict compares the area of our symbol with the smallest square symbol
of any encoder on the same payload. With --check the exit status is 1 when
ours is larger on any payload (or fails where an encoder succeeds).
"""

import argparse
import concurrent.futures
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TIMEOUT = 30
DASH = "\u2013"

PEERS = ("zint", "zint --fast", "dmtx -e a", "dmtx -e b", "ZXing")


def corpus():
    """(kind, payload bytes, text or None); the text is what ZXingWriter gets."""
    rnd = random.Random(20240315)
    chinese = "数据矩阵条码广泛用于电子元件、药品包装和物流标签的追溯。"
    chinese_long = chinese + "每个标签记录批号、生产日期和序列号，扫描后上传到仓库管理系统。"
    mixed = ("Data Matrix symbols mark circuit boards, surgical tools and "
             "engine parts. Each label carries a serial number, a lot code and "
             "a date; the reader at the end of the line checks that every part "
             "was scanned before the pallet is wrapped and shipped to Berlin.")
    x12 = ("ISA*00*          *00*          *ZZ*SENDER01       *ZZ*RECEIVER01     "
           "*240315*1430*U*00401*000012345*0*P*>\r"
           "GS*PO*SENDER01*RECEIVER01*20240315*1430*12345*X*004010\r"
           "ST*850*0001\r")
    x12_address = ("N1*ST*ACME DISTRIBUTION CENTER*92*DC0042\r"
                   "N3*INDUSTRIAL PARKWAY WEST\r"
                   "N4*SPRINGFIELD*OH*45502*US\r")
    edifact = ("UNH+1+ORDERS:D:96A:UN'BGM+220+PO4711+9'DTM+137:20240315:102'"
               "NAD+BY+5412345000013::9'LIN+1++4000862141404:SRS'QTY+21:48'")
    edifact_address = ("NAD+DP+++ACME TRADING GMBH+HAFENSTRASSE 12+BREMEN++28217+DE'"
                       "CTA+OC+:JANE DOE'")
    printable = "".join(chr(rnd.randrange(32, 127)) for _ in range(80))
    binary_short = bytes(rnd.randrange(256) for _ in range(48))
    binary_long = bytes(rnd.randrange(256) for _ in range(240))
    digits_long = "".join(str(rnd.randrange(10)) for _ in range(300))
    digits_mid = "".join(str(rnd.randrange(10)) for _ in range(57))

    def text(kind, s, codec="ascii"):
        return (kind, s.encode(codec), s)

    return [
        text("short: one letter", "A"),
        text("short: two digits", "12"),
        text("short: greeting", "Hello, world"),
        text("URL, short", "https://example.com"),
        text("URL, long with query",
             "https://www.example.org/products/widgets/view?id=48213&lang=en"
             "&utm_source=newsletter&utm_medium=email&utm_campaign=spring_sale"),
        text("URL, uppercase", "HTTP://QR.EXAMPLE.COM/P/7R4450"),
        text("serial number", "SN: A12B-3456-C789"),
        text("part and lot", "P/N 7R-4450-0032B LOT 240315A QTY 250"),
        text("UUID", "550e8400-e29b-41d4-a716-446655440000"),
        text("GS1 digits", "0109521234543213172512311012345"),
        text("GS1 digits + serial", "010952123454321317251231101234521XK7Q90F3"),
        text("digits, 57", digits_mid),
        text("digits, 300", digits_long),
        text("X12 segments", x12),
        text("X12, one segment", "ST*850*0001\rBEG*00*SA*PO4711**20240315\r"),
        text("X12, address segments", x12_address),
        text("EDIFACT segments", edifact),
        text("EDIFACT, address segment", edifact_address),
        text("uppercase text", "THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 1234567890"),
        text("lowercase sentence", "please keep this side up and store the box in a dry place"),
        text("mixed-case paragraph", mixed),
        # Label lines of words, part codes and a serial that ends in two
        # digits: C40 and Text mixed, and the last codeword an ASCII digit
        # pair without an unlatch, which only some encoders use.
        text("label line, words and codes", "PART 12 ( lot PART ) ( ID A-7 Qty 305 WWGI33"),
        text("label line, serial at the end", ". Qty PART PART lot lot lot KBGHEWVHXVOLLX25"),
        text("label line, longer", "12 12 REF PART A-7 PART x # lot # ( lot 12 A-7 GMTVJ39"),
        text("JSON record", '{"id":48213,"qty":12,"loc":"A-07-3","ok":true}'),
        text("Latin-1 text", "Größe 42, Straße 5, Café Müller", "latin-1"),
        text("printable ASCII, random", printable),
        ("Chinese, GBK", chinese.encode("gbk"), None),
        ("Chinese, UTF-8", chinese.encode("utf-8"), None),
        ("Chinese, GBK, long", chinese_long.encode("gbk"), None),
        ("binary, 48 bytes", binary_short, None),
        ("binary, 240 bytes", binary_long, None),
    ]


def run(argv):
    """Stdout of argv as bytes, or None when it fails or cannot start."""
    try:
        proc = subprocess.run(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                              stdin=subprocess.DEVNULL, timeout=TIMEOUT)
    except (OSError, subprocess.TimeoutExpired):
        return None
    return proc.stdout if proc.returncode == 0 else None


def png_size(path):
    """(rows, cols) of a PNG from its IHDR chunk, or None."""
    try:
        with open(path, "rb") as f:
            head = f.read(24)
    except OSError:
        return None
    if len(head) < 24 or head[:8] != b"\x89PNG\r\n\x1a\n" or head[12:16] != b"IHDR":
        return None
    width, height = struct.unpack(">II", head[16:24])
    return height, width


def ours(tool, encodation, path):
    argv = [tool, "--format", "matrix"]
    if encodation:
        argv += ["--encodation", "auto"]
    out = run(argv + ["--file", path])
    if out is None:
        return None
    rows = out.decode("ascii", "replace").split()
    if not rows or any(len(r) != len(rows[0]) for r in rows):
        return None
    return len(rows), len(rows[0])


def zint(path, fast):
    argv = ["zint", "-b", "71", "--square", "--binary", "--dump", "-i", path]
    out = run(argv + (["--fast"] if fast else []))
    if out is None:
        return None
    lines = [l.replace(" ", "") for l in out.decode("ascii", "replace").splitlines() if l.strip()]
    if not lines:
        return None
    # Each row is hex, padded with light modules to a whole digit; the bottom
    # row is all dark, so its leading one bits give the width.
    bits = bin(int(lines[-1], 16))[2:].zfill(4 * len(lines[-1]))
    cols = len(bits) - len(bits.lstrip("1"))
    return len(lines), cols


def dmtx(path, scheme, workdir, tag):
    out = os.path.join(workdir, tag + ".png")
    if run(["dmtxwrite", "-e", scheme, "-s", "s", "-d", "1", "-m", "1", "-o", out, path]) is None:
        return None
    size = png_size(out)
    # One pixel a module with a margin of one on each side.
    return (size[0] - 2, size[1] - 2) if size else None


def zxing(text, workdir, tag):
    if text is None or "\0" in text:
        return None
    try:
        text.encode("latin-1")
    except UnicodeEncodeError:
        return None
    out = os.path.join(workdir, tag + ".png")
    # The argument is read as UTF-8 and written as Latin-1 bytes.
    if run(["ZXingWriter", "-margin", "0", "-size", "1x1", "DataMatrix",
            text.encode("utf-8"), out]) is None:
        return None
    return png_size(out)


def fmt(size):
    if size is None:
        return DASH
    rows, cols = size
    return "%dx%d%s" % (rows, cols, "" if rows == cols else " (rect)")


def area(size):
    return size[0] * size[1]


def measure(index, payload, text, tool, encodation, workdir):
    path = os.path.join(workdir, "%02d.dat" % index)
    with open(path, "wb") as f:
        f.write(payload)
    tag = "%02d" % index
    return {
        "ours": ours(tool, encodation, path),
        "zint": zint(path, False),
        "zint --fast": zint(path, True),
        "dmtx -e a": dmtx(path, "a", workdir, tag + "a"),
        "dmtx -e b": dmtx(path, "b", workdir, tag + "b"),
        "ZXing": zxing(text, workdir, tag + "z"),
    }


def cell(s):
    return s.replace("|", "\\|")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--ecc200", default=os.path.join(ROOT, "build", "bin", "ecc200"),
                        help="the ecc200 tool (default: build/bin/ecc200 of this tree)")
    parser.add_argument("--check", action="store_true",
                        help="exit 1 when our symbol is larger than a peer's square on any payload")
    parser.add_argument("--markdown", action="store_true", default=True,
                        help="print a Markdown table (the default and only format)")
    args = parser.parse_args()

    help_text = run([args.ecc200, "--help"])
    if help_text is None:
        sys.exit("compare-peers: cannot run %s --help" % args.ecc200)
    encodation = b"--encodation" in help_text

    missing = [t for t in ("zint", "dmtxwrite", "ZXingWriter") if shutil.which(t) is None]
    if missing:
        print("compare-peers: not installed: %s (their columns show %s)"
              % (", ".join(missing), DASH), file=sys.stderr)

    cases = corpus()
    with tempfile.TemporaryDirectory(prefix="compare-peers-") as workdir:
        with concurrent.futures.ThreadPoolExecutor(max_workers=len(os.sched_getaffinity(0))) as pool:
            futures = [pool.submit(measure, i, payload, text, args.ecc200, encodation, workdir)
                       for i, (_, payload, text) in enumerate(cases)]
            results = [f.result() for f in futures]

    header = ["payload kind", "bytes", "ours"] + list(PEERS) + ["best peer", "verdict"]
    print("| " + " | ".join(header) + " |")
    print("|" + "|".join(["---"] + ["---:"] * (len(header) - 1)) + "|")

    counts = {"smaller": 0, "same": 0, "LARGER": 0, "FAILED": 0}
    total_ours = total_best = 0
    failures = []
    for (kind, payload, _), sizes in zip(cases, results):
        squares = [(area(sizes[p]), p) for p in PEERS
                   if sizes[p] is not None and sizes[p][0] == sizes[p][1]]
        best = verdict = DASH
        mine = sizes["ours"]
        if squares:
            smallest = min(a for a, _ in squares)
            side = int(round(smallest ** 0.5))
            peers = "%dx%d (%s)" % (side, side, ", ".join(p for a, p in squares if a == smallest))
            best = peers
            if mine is None:
                verdict = "FAILED"
                failures.append("%s: ours failed, peers %s" % (kind, peers))
            else:
                total_ours += area(mine)
                total_best += smallest
                verdict = ("smaller" if area(mine) < smallest
                           else "same" if area(mine) == smallest else "LARGER")
                if verdict == "LARGER":
                    failures.append("%s: ours %s, peers %s" % (kind, fmt(mine), peers))
            counts[verdict] += 1
        row = [kind, str(len(payload)), fmt(mine)] + [fmt(sizes[p]) for p in PEERS] + [best, verdict]
        print("| " + " | ".join(cell(c) for c in row) + " |")

    print()
    print("Total area in modules: ours %d, smallest peer square %d; "
          "smaller %d, same %d, LARGER %d%s%s."
          % (total_ours, total_best, counts["smaller"], counts["same"], counts["LARGER"],
             ", FAILED %d" % counts["FAILED"] if counts["FAILED"] else "",
             "" if encodation else " (ecc200 has no --encodation option)"))

    if args.check and failures:
        print("\nOurs is larger than a peer's square on %d payload(s):" % len(failures),
              file=sys.stderr)
        for line in failures:
            print("  " + line, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
