# SPDX-License-Identifier: Apache-2.0
"""The table of cases through the Python module, as a Python user writes it:
the library's option names as the module's keywords, values as Python
values (True, 12, (12, 34), "10x10"), str for text and bytes for bytes.
Reads the case stream of cases.py on standard input and prints one outcome
a case, as cases.py describes. The module comes from PYTHONPATH, the library
from ECC200_LIBRARY, as for python/tests."""

import os
import sys
import tempfile

import ecc200

# The library's names as the module's keywords, where they differ.
ENCODE_KEYWORDS = {}
RENDER_KEYWORDS = {"format": "kind", "module": "scale", "fg": "dark", "bg": "light",
                   "quiet": "border"}


def text_of(data):
    """UTF-8 bytes as str: a lone surrogate's three bytes as that surrogate,
    any other byte that is not UTF-8 as U+DC00 + the byte (surrogateescape)."""
    out = []
    i = 0
    while i < len(data):
        b = data[i]
        n = 1 if b < 0x80 else 2 if 0xC2 <= b < 0xE0 else 3 if 0xE0 <= b < 0xF0 else \
            4 if 0xF0 <= b < 0xF5 else 0
        chunk = data[i:i + n] if n else b""
        try:
            out.append(chunk.decode("utf-8", "surrogatepass") if n else None)
        except UnicodeDecodeError:
            out.append(None)
        if out[-1] is None:
            out[-1] = chr(0xDC00 + b)
            n = 1
        i += n
    return "".join(out)


def value_of(name, kind, text):
    if kind == "b":
        return text == "true"
    if kind == "i":
        return int(text)
    if kind == "f":
        return float(text)
    if kind == "l":
        return tuple(int(x) for x in text.split(","))
    if name == "append" and text.count("/") == 1 and text.replace("/", "").isdigit():
        return tuple(int(x) for x in text.split("/"))
    return text


def keywords(field, names):
    if field == "-":
        return {}
    options = {}
    for item in field.split(" "):
        head, _, hexvalue = item.partition("=")
        name, _, kind = head.partition(":")
        options[names.get(name, name)] = value_of(name, kind, bytes.fromhex(hexvalue).decode())
    return options


def data_of(field, text):
    """The data: each piece (whole characters) converted, then repeated."""
    pieces = [(bytes.fromhex(h), int(n)) for h, _, n in
              (piece.rpartition("*") for piece in field.split(" "))]
    if text:
        return "".join(text_of(b) * n for b, n in pieces)
    return b"".join(b * n for b, n in pieces)


def symbol_text(s):
    bits = "".join("1" if m else "0" for m in s.modules)
    bits += "0" * (-len(bits) % 4)
    hexbits = "".join("%x" % int(bits[i:i + 4], 2) for i in range(0, len(bits), 4))
    f = s.features
    eci = -1 if f.eci is None else f.eci
    append = "-" if not f.append else "%d/%d/%d,%d" % tuple(f.append)
    return f"{s.rows}x{s.cols}:{hexbits}:{eci}:{append}"


def error_text(e):
    if isinstance(e, ecc200.EncodeError):
        code = getattr(e.code, "name", str(e.code)).lower()
        figures = []
        if e.needed is not None:
            figures += [f"needed={e.needed}", f"at_least={1 if e.needed_at_least else 0}"]
        if e.capacity is not None:
            figures.append(f"capacity={e.capacity}")
        if e.symbol_size is not None:
            figures.append("symbol=%dx%d" % tuple(e.symbol_size))
        if e.asked_size is not None:
            figures.append("asked=%dx%d" % tuple(e.asked_size))
        return f"error\t{code}\t{' '.join(figures)}"
    # An unknown option is an unknown keyword to Python, which calls that a
    # TypeError before any code of the module runs: the language's way of
    # refusing the name, as the library refuses it elsewhere.
    if isinstance(e, TypeError) and "unexpected keyword argument" in str(e):
        return "error\tinvalid_option\t"
    return f"error\t{type(e).__name__.lower()}\t"


def sheet_of(symbol, data, drawing):
    """The symbol as the one label of a sheet: the PDF file's bytes."""
    drawing.pop("kind", None)  # a sheet is PDF
    with tempfile.TemporaryDirectory() as work:
        path = os.path.join(work, "sheet.pdf")
        with ecc200.Sheet(path, **drawing) as sheet:
            sheet.add(symbol, data)
        with open(path, "rb") as f:
            return f.read()


def run(kind, pieces, encode, render):
    options = keywords(encode, ENCODE_KEYWORDS)
    drawing = keywords(render, RENDER_KEYWORDS)
    data = data_of(pieces, kind.startswith("text"))
    # encode() takes a sequence position's file id inside append:
    # (index, count, id1, id2).
    if not kind.endswith("-seq") and isinstance(options.get("append"), tuple) \
            and isinstance(options.get("file_id"), tuple):
        options["append"] += options.pop("file_id")
    if kind.endswith("-seq"):
        symbols = ecc200.encode_sequence(data, **options)
    else:
        symbols = (ecc200.encode(data, **options),)
    if "sheet" in drawing:
        drawn = sheet_of(symbols[0], data, drawing).hex()
    else:
        drawn = symbols[0].render(**drawing).hex() if render != "-" else "-"
    return "ok\t" + " ".join(symbol_text(s) for s in symbols) + "\t" + drawn


def main():
    for line in sys.stdin:
        fields = line.rstrip("\n").split("\t")
        try:
            outcome = run(*fields[1:])
        except (ValueError, TypeError) as e:
            outcome = error_text(e)
        print(f"{fields[0]}\t{outcome}", flush=True)


if __name__ == "__main__":
    main()
