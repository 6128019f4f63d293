# SPDX-License-Identifier: Apache-2.0
"""Data Matrix (ECC200) symbols of bytes or text, by libecc200 through ctypes.

    import ecc200

    symbol = ecc200.encode("Hello, world")          # str is text: Latin-1, or UTF-8 under ECI 26
    symbol.rows, symbol.cols                        # 16, 16
    symbol.modules                                  # rows * cols bytes, row by row, 1 dark
    symbol.save("hello.png", scale=4)               # PNG, SVG, PDF, EPS or PBM, by the extension
    symbol.render("pdf", xdim=0.5)                  # bytes of a PDF, 0.5 mm a module
    symbol.terminal()                               # on the terminal, in colour unless NO_COLOR
    ecc200.encode(b"\\x00\\x01", shape="rectangle")   # bytes as they are
    ecc200.encode("日本", eci=20).eci               # 20: the text in Shift JIS

    ecc200.encode_sequence(long_data)               # a tuple of Symbols: structured append
    symbol.plan, symbol.features, symbol.explain()  # how the data were written

Drawing options are named as segno names them: scale (pixels a module),
border (the quiet zone, in modules), dark and light (colours).

A failure raises EncodeError (a ValueError) with the library's code and
message: CapacityError when the data fit no symbol allowed, with the
figures as numbers (.needed, .capacity, .size).

ecc200.Sheet("labels.pdf", sheet="L7160", xdim=0.5) is a sheet of labels,
one symbol a label, streamed into one PDF (a `with` block; see Sheet).

`python -m ecc200 TEXT -o out.png` is a command line with the tool's main
options and exit statuses.

The module needs libecc200.so.1, and libecc200_render.so.1 to draw. It
looks, in this order, at the path in the environment variable ECC200_LIBRARY
(and only there when it is set; the renderer beside it), next to its own
installed place (LIBDIR of the same prefix), then where the dynamic loader
looks (LD_LIBRARY_PATH, /etc/ld.so.conf). The renderer is loaded when first
needed.
"""

from ._encode import (SHAPES, digital_link_to_element_string, element_string_to_digital_link,
                      encode, encode_sequence)
from ._errors import (CapacityError, CharsetError, EncodeError, ErrorCode, Gs1Error, OptionError,
                      RenderError, SizeError)
from ._native import lib as _lib
from ._native import version
from ._sheet import Sheet
from ._symbol import FORMATS, SCHEMES, Features, Note, Segment, Symbol

__all__ = ["encode", "encode_sequence", "digital_link_to_element_string",
           "element_string_to_digital_link", "Symbol", "Segment", "Features", "Note", "EncodeError",
           "CapacityError", "SizeError", "OptionError", "Gs1Error", "CharsetError", "RenderError",
           "ErrorCode", "SCHEMES", "SHAPES", "FORMATS", "version", "Sheet"]

__version__ = version()
