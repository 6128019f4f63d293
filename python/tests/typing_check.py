# SPDX-License-Identifier: Apache-2.0
"""Every public name of ecc200 used as a typed caller would use it: mypy
--strict checks this file against the package's annotations (ctest's
python_typing), which then runs it."""
import io
import sys
import tempfile
from typing import Optional, Tuple

import ecc200
from ecc200 import (FORMATS, SCHEMES, SHAPES, CapacityError, CharsetError, EncodeError, ErrorCode,
                    Features, Gs1Error, Note, OptionError, RenderError, Segment, Sheet, SizeError,
                    Symbol, digital_link_to_element_string, element_string_to_digital_link,
                    encode, encode_sequence, version)

assert set(ecc200.__all__) == {
    "encode", "encode_sequence", "digital_link_to_element_string",
    "element_string_to_digital_link", "Symbol", "Segment", "Features", "Note", "EncodeError",
    "CapacityError", "SizeError", "OptionError", "Gs1Error", "CharsetError", "RenderError",
    "ErrorCode", "SCHEMES", "SHAPES", "FORMATS", "version", "Sheet"}

text_version: str = version() + ecc200.__version__
names: Tuple[str, ...] = SCHEMES + SHAPES + FORMATS

symbol: Symbol = encode("Hello, world", scheme="auto", shape="square", size=None, gs1=False,
                        eci=None, reader_init=False, append=None, dmre=False, pads="iso",
                        order144="iso", gs_separator=False, digital_link=False)
elements: str = digital_link_to_element_string("https://id.gs1.org/01/09520123456788")
uri: str = element_string_to_digital_link(elements, domain="https://example.com")
size: Tuple[int, int] = (symbol.rows, symbol.cols)
modules: bytes = symbol.modules + symbol.codewords + symbol.data_codewords + symbol.check_codewords
eci: Optional[int] = symbol.eci
used: int = symbol.data_used
row: Tuple[int, ...] = symbol.matrix[0]
lines: str = symbol.matrix()
first: Tuple[int, ...] = next(iter(symbol))
is_dark: bool = symbol.dark(0, 0)
plan: Tuple[Segment, ...] = symbol.plan
scheme: str = plan[0].scheme
features: Features = symbol.features
append: Optional[Tuple[int, int, int, int]] = features.append
notes: Tuple[Note, ...] = symbol.explain()
meaning: str = notes[0].meaning
begin: Optional[int] = notes[0].begin

png: bytes = symbol.render("png", scale=4, xdim=None, dpi=None, border=2, dark="#000000",
                           light=None, reverse=False, rotate=0, dots=None, ansi=False)
drawings: Tuple[str, ...] = (symbol.svg(), symbol.svg_inline(), symbol.text(),
                             symbol.data_uri("svg"))
picture: bytes = symbol.explain_picture("svg", scale=12)
inline: bytes = symbol.render("svg", xdim="0.4mm", inline=True)
printed: bytes = symbol.render("pdf", xdim="0.38mm", dpi=300, xdim_round="up", cmyk=True)
profiled: bytes = encode("(01)09521234543213", gs1=True, profile="retail-pos").pdf(
    profile="retail-pos")
files: Tuple[bytes, ...] = (symbol.png(), symbol.pdf(), symbol.eps(), symbol.pbm())
buffer = io.StringIO()
symbol.terminal(buffer, border=1)
with tempfile.TemporaryDirectory() as directory:
    symbol.save(directory + "/a.png", scale=2)
    symbol.save(io.BytesIO(), "svg")
rectangle: Symbol = encode(b"\x00\x01", shape="rectangle", size=(8, 18))
raw: Symbol = Symbol(symbol.rows, symbol.cols, symbol.modules, symbol.codewords,
                     len(symbol.data_codewords))
sequence: Tuple[Symbol, ...] = encode_sequence("x" * 60, size="16x16", file_id=(1, 2))

for failure in (CapacityError, SizeError, OptionError, Gs1Error, CharsetError, RenderError):
    assert issubclass(failure, EncodeError)
try:
    encode("x" * 2400)
except CapacityError as e:
    code: ErrorCode = e.code
    needed: Optional[int] = e.needed
    capacity: Optional[int] = e.capacity
    largest: Optional[Tuple[int, int]] = e.size
    message: str = e.message
    print(code.name, needed, capacity, largest, file=sys.stderr if message else sys.stdout)

with tempfile.TemporaryDirectory() as sheet_dir:
    with Sheet(sheet_dir + "/labels.pdf", sheet="a4", label="40x20mm", rows=None, cols=3,
               margin="10mm", gap=2.5, crop_marks=True, xdim=0.5) as sheet:
        sheet.add(symbol, "Hello, world")
        sheet.add(symbol, b"Hello, world")
    counts: Tuple[int, int] = (sheet.labels, sheet.pages)
    assert counts == (2, 1)
