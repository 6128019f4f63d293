# SPDX-License-Identifier: Apache-2.0
"""python -m ecc200: a symbol of a text to a file or standard output, with
the main options of the ecc200 tool and its exit statuses: 0 done; 1 the
data do not fit, are not UTF-8, have a character the character set lacks or
break GS1's rules; 2 bad arguments; 3 a file that cannot be written; 4 the
renderer failed."""

import argparse
import os
import sys
from typing import NoReturn, Optional, Sequence

from ._encode import SHAPES, encode
from ._errors import EncodeError, ErrorCode
from ._files import EXTENSIONS, kind_of, write_file
from ._native import symbol_sizes
from ._symbol import FORMATS, SCHEMES, Symbol

# Refused data are exit 1, refused options exit 2, as the tool has them.
_DATA_ERRORS = (ErrorCode.CAPACITY, ErrorCode.GS1, ErrorCode.CHARSET)


class _Parser(argparse.ArgumentParser):
    def error(self, message: str) -> NoReturn:
        self.print_usage(sys.stderr)
        self.exit(2, f"{self.prog}: {message}\n")


def _parser() -> argparse.ArgumentParser:
    p = _Parser(prog="python -m ecc200", description=__doc__,
                formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("text", nargs="?", default="-",
                   help="the text to encode, UTF-8; - or none reads standard input")
    p.add_argument("-o", "--output", default="-", metavar="FILE",
                   help="output file; - for standard output (default): text on a terminal, "
                        "else PNG")
    p.add_argument("--format", metavar="FORMAT", help=", ".join(FORMATS) + "; by default "
                   "from the extension of -o (" + " ".join(EXTENSIONS) + ")")
    p.add_argument("--encodation", metavar="SCHEME", default="auto",
                   help=", ".join(SCHEMES) + " (default auto)")
    p.add_argument("--size", metavar="N|RxC",
                   help="a forced size: symbol number 1 to 30, or ROWSxCOLS (16x48)")
    p.add_argument("--shape", default="square", help=", ".join(SHAPES) + " (default square)")
    p.add_argument("--rect", action="store_const", dest="shape", const="rectangle",
                   help="the smallest rectangle: --shape rectangle")
    p.add_argument("--dmre", action="store_true", help="rectangles may be DMRE sizes")
    p.add_argument("--gs1", action="store_true", help="a GS1 element string: (01)...(17)...")
    p.add_argument("--digital-link", action="store_true",
                   help="a GS1 Digital Link URI: https://id.gs1.org/01/...")
    p.add_argument("--eci", metavar="N", help="Extended Channel Interpretation, 0 to 999999")
    p.add_argument("--reader-init", action="store_true", help="reader programming")
    p.add_argument("--scale", "--module", metavar="PX",
                   help="pixels a module, 1 to 1000 (default 8)")
    p.add_argument("--border", "--quiet", metavar="N",
                   help="light modules around the symbol, 0 to 100 (default 2)")
    p.add_argument("--dark", "--fg", metavar="COLOUR", default="#000000",
                   help="colour of dark modules, #rrggbb or #rrggbbaa")
    p.add_argument("--light", "--bg", metavar="COLOUR", default="#ffffff",
                   help="colour of light modules, #rrggbb, #rrggbbaa or transparent")
    p.add_argument("--xdim", metavar="LENGTH", help="a module's side: 0.4mm, 0.02in, 15mil")
    p.add_argument("--dpi", metavar="N", help="printer resolution, dots per inch")
    p.add_argument("--rotate", metavar="DEG", default="0", help="0, 90, 180 or 270")
    p.add_argument("--reverse", action="store_true", help="light on dark")
    return p


class _Refused(Exception):
    """A refusal of the command line's own, with its exit status."""

    def __init__(self, status: int, message: str) -> None:
        super().__init__(message)
        self.status = status


def _size(text: Optional[str]) -> Optional[str]:
    # A symbol number, as the tool takes it: the Nth ISO/IEC 16022 size.
    if text is None or not (text.isascii() and text.isdigit()):
        return text
    iso = [size for size in symbol_sizes() if not size[3]]
    if not 1 <= int(text) <= len(iso):
        raise _Refused(2, f"--size {text}: symbol numbers run from 1 to {len(iso)}")
    rows, cols, _, _ = iso[int(text) - 1]
    return f"{rows}x{cols}"


def _data(text: str) -> str:
    if text != "-":
        return text
    raw = sys.stdin.buffer.read()
    try:
        return raw.decode("utf-8")
    except UnicodeDecodeError as e:
        raise _Refused(1, f"standard input is not UTF-8 (byte {e.start})") from None


def _run(argv: Optional[Sequence[str]]) -> int:
    a = _parser().parse_args(argv)
    to_stdout = a.output == "-"
    kind = a.format or (None if to_stdout else kind_of(a.output))
    terminal = to_stdout and kind in (None, "text") and sys.stdout.isatty()
    if kind is None and not to_stdout:
        raise _Refused(2, f"{a.output}: the extension is none of {' '.join(EXTENSIONS)}; "
                          "give --format")
    # The values as the user wrote them: the library reads them, as the tool's.
    options = dict(scale=a.scale, border=a.border, dark=a.dark, light=a.light, xdim=a.xdim,
                   dpi=a.dpi, rotate=a.rotate, reverse=a.reverse)
    symbol: Symbol = encode(_data(a.text), scheme=a.encodation, shape=a.shape,
                            size=_size(a.size),
                            dmre=a.dmre, gs1=a.gs1, eci=a.eci, reader_init=a.reader_init,
                            digital_link=a.digital_link)
    if terminal:
        symbol.terminal(**options)
        return 0
    content = symbol.render(kind or "png", **options)
    if to_stdout:
        sys.stdout.buffer.write(content)
        sys.stdout.flush()
    else:
        write_file(a.output, content)
    return 0


def main(argv: Optional[Sequence[str]] = None) -> int:
    """The command line's work; returns its exit status."""
    try:
        return _run(argv)
    except _Refused as e:
        status, message = e.status, str(e)
    except EncodeError as e:
        status = 1 if e.code in _DATA_ERRORS else 4 if e.code == ErrorCode.RENDER_FAILED else 2
        message = e.message
    except OSError as e:
        status, message = 3, e.strerror if e.filename and e.strerror else str(e)
    print(f"ecc200: {message}", file=sys.stderr)
    return status


if __name__ == "__main__":
    sys.exit(main())
