"""Data Matrix (ECC200) symbols of bytes or text, by libecc200 through ctypes.

    import ecc200

    symbol = ecc200.encode("Hello, world")          # str is text: Latin-1, or UTF-8 under ECI 26
    symbol.rows, symbol.cols                        # 16, 16
    symbol.modules                                  # rows * cols bytes, row by row, 1 dark
    symbol.save("hello.png")                        # PNG, SVG, PDF, EPS or PBM, by the extension
    symbol.render("pdf", xdim=0.5)                  # bytes of a PDF, 0.5 mm a module
    ecc200.encode(b"\\x00\\x01", rectangular=True)    # bytes as they are
    ecc200.encode("日本", eci=20).eci               # 20: the text in Shift JIS

    ecc200.encode_sequence(long_data)               # a tuple of Symbols: structured append
    symbol.plan, symbol.features, symbol.explain()  # how the data were written

A failure raises EncodeError (a ValueError) with the library's code and
message: CapacityError when the data fit no symbol allowed, with the
figures as numbers (.needed, .capacity, .size).

The module needs libecc200.so.1, and libecc200_render.so.1 to draw. It
looks, in this order, at the path in the environment variable ECC200_LIBRARY
(and only there when it is set; the renderer beside it), next to its own
installed place (LIBDIR of the same prefix), then where the dynamic loader
looks (LD_LIBRARY_PATH, /etc/ld.so.conf). The renderer is loaded when first
needed.
"""

import base64
import ctypes
import ctypes.util
import enum
import errno
import io
import operator
import os
import re
import stat
import tempfile
from typing import NamedTuple, Optional, Tuple

__all__ = ["encode", "encode_sequence", "Symbol", "Segment", "Features", "Note", "EncodeError", "CapacityError", "SizeError", "OptionError",
           "Gs1Error", "CharsetError", "RenderError", "ErrorCode", "SCHEMES", "SHAPES", "FORMATS",
           "version"]

SCHEMES = ("auto", "ascii", "c40", "text", "x12", "edifact", "base256")
SHAPES = ("square", "rectangle", "any")
_ORDERS144 = ("iso", "compat")
_PADS = ("iso", "plain")
FORMATS = ("png", "svg", "pdf", "eps", "pbm", "text", "matrix")  # ecc200_format's order
_EXTENSIONS = {".png": "png", ".svg": "svg", ".pdf": "pdf", ".eps": "eps", ".pbm": "pbm"}


class ErrorCode(enum.IntEnum):
    """The codes of ecc200_c.h: ecc200::ErrorCode plus one, then the C interface's own."""

    CAPACITY = 1
    SIZE_CHOICE = 2
    RANGE_CHECK = 3
    INTEGER_OVERFLOW = 4
    NOT_MONIC = 5
    KERNEL_UNSUPPORTED = 6
    INVALID_OPTION = 7
    GS1 = 8
    CHARSET = 9
    RENDER_FAILED = 10
    ARGUMENT = 100
    OUT_OF_MEMORY = 101
    INTERNAL = 102


class EncodeError(ValueError):
    """The encoder refused the data or the options: .code (ErrorCode) and .message.

    Each code has its subclass (CapacityError, SizeError, Gs1Error, OptionError,
    CharsetError, RenderError), so `except ecc200.CapacityError:` catches only
    data too long for the symbols allowed."""

    def __new__(cls, code=None, message="", **figures):
        if cls is EncodeError:
            cls = _ERROR_CLASSES.get(code, EncodeError)
        return super().__new__(cls, code, message)

    def __init__(self, code, message, *, needed=None, needed_at_least=False, capacity=None,
                 symbol_size=None, asked_size=None):
        try:
            code = ErrorCode(code)
        except ValueError:
            pass
        super().__init__(f"{message} ({getattr(code, 'name', code)})")
        self.code = code
        self.message = message
        # The library's figures as numbers (ecc200_error), None where the
        # failure has none.
        self.needed = needed
        self.needed_at_least = needed_at_least
        self.capacity = capacity
        self.symbol_size = symbol_size
        self.asked_size = asked_size

    @property
    def size(self):
        """The size the failure is about: the largest symbol allowed
        (CapacityError), the size asked for (SizeError); None otherwise."""
        return self.symbol_size if self.code == ErrorCode.CAPACITY else self.asked_size

    def _figures(self):
        return {"needed": self.needed, "needed_at_least": self.needed_at_least,
                "capacity": self.capacity, "symbol_size": self.symbol_size,
                "asked_size": self.asked_size}

    def __reduce__(self):
        return (_error_of, (int(self.code), self.message, self._figures()))


def _error_of(code, message, figures):
    return EncodeError(code, message, **figures)


class CapacityError(EncodeError):
    """The data need more data codewords than the largest symbol allowed holds:
    .needed (a lower bound when .needed_at_least), .capacity and .size
    (rows, cols; also .symbol_size) of that symbol."""


class SizeError(EncodeError):
    """A size that names no symbol: .size (rows, cols; also .asked_size)."""


class OptionError(EncodeError):
    """Options the encoder refuses, or that contradict each other."""


class Gs1Error(EncodeError):
    """A GS1 element string that breaks GS1's rules."""


class CharsetError(EncodeError):
    """Text that is not UTF-8, or that the ECI's character set lacks."""


class RenderError(EncodeError):
    """The renderer failed (a drawing library missing or failing)."""


_ERROR_CLASSES = {
    ErrorCode.CAPACITY: CapacityError,
    ErrorCode.SIZE_CHOICE: SizeError,
    ErrorCode.INVALID_OPTION: OptionError,
    ErrorCode.GS1: Gs1Error,
    ErrorCode.CHARSET: CharsetError,
    ErrorCode.RENDER_FAILED: RenderError,
}


def _load_library(render=False):
    explicit = os.environ.get("ECC200_LIBRARY")
    if explicit:
        if render:
            explicit = os.path.join(os.path.dirname(explicit),
                                    os.path.basename(explicit).replace("libecc200", "libecc200_render"))
        candidates = [explicit]
    else:
        candidates = []
        soname = "libecc200_render.so.1" if render else "libecc200.so.1"
        try:
            from . import _location  # written by cmake --install

            here = os.path.dirname(os.path.realpath(__file__))
            soname = _location.RENDER_SONAME if render else _location.SONAME
            candidates.append(os.path.normpath(os.path.join(here, _location.LIBDIR, soname)))
        except ImportError:
            pass
        candidates.append(soname)
        found = ctypes.util.find_library("ecc200_render" if render else "ecc200")
        if found:
            candidates.append(found)
    failures = []
    for candidate in candidates:
        if os.sep in candidate and not os.path.exists(candidate):
            failures.append(f"{candidate}: no such file")
            continue
        try:
            return ctypes.CDLL(candidate)
        except OSError as e:
            failures.append(str(e))
    name = "libecc200_render" if render else "libecc200"
    raise ImportError(
        f"ecc200: cannot load {name} (" + "; ".join(failures) + "); "
        "set ECC200_LIBRARY to the path of libecc200.so.1"
        + (", with libecc200_render.so.1 beside it" if render else "")
    )


class _Options(ctypes.Structure):
    # The order of ecc200_options in ecc200_c.h.
    _fields_ = [
        (name, ctypes.c_int)
        for name in (
            "scheme", "shape", "rows", "cols", "dmre", "order144", "gs1", "gs_separator",
            "has_eci", "eci", "reader_init", "append_index", "append_count", "append_file_id1",
            "append_file_id2", "pads",
        )
    ]


class _RenderOptions(ctypes.Structure):
    # ecc200_render_options in ecc200_render.h; every 0 a default.
    _fields_ = [
        ("format", ctypes.c_int), ("module", ctypes.c_int), ("xdim_mm", ctypes.c_double),
        ("dpi", ctypes.c_int), ("quiet", ctypes.c_int), ("fg", ctypes.c_char_p),
        ("bg", ctypes.c_char_p), ("reverse", ctypes.c_int), ("rotate", ctypes.c_int),
        ("dots", ctypes.c_double), ("ansi", ctypes.c_int),
    ]


class _Error(ctypes.Structure):
    # ecc200_error: the figures are -1 where the failure has none.
    _fields_ = [("code", ctypes.c_int), ("message", ctypes.c_char * 256)] + [
        (name, ctypes.c_int)
        for name in ("needed", "needed_at_least", "capacity", "symbol_rows", "symbol_cols",
                     "asked_rows", "asked_cols", "row", "col")
    ]

    def raise_it(self, status):
        def size(rows, cols):
            return None if rows < 0 else (rows, cols)

        raise EncodeError(status, self.message.decode("utf-8", "replace"),
                          needed=None if self.needed < 0 else self.needed,
                          needed_at_least=bool(self.needed_at_least),
                          capacity=None if self.capacity < 0 else self.capacity,
                          symbol_size=size(self.symbol_rows, self.symbol_cols),
                          asked_size=size(self.asked_rows, self.asked_cols))


class _Segment(ctypes.Structure):
    _fields_ = [("scheme", ctypes.c_int)] + [
        (name, ctypes.c_size_t) for name in ("begin", "end", "first_codeword", "end_codeword")
    ]


class _Features(ctypes.Structure):
    _fields_ = [
        (name, ctypes.c_int)
        for name in ("gs1", "eci", "append_index", "append_count", "append_file_id1",
                     "append_file_id2", "reader_init", "macro", "eci_chosen")
    ]


class _Note(ctypes.Structure):
    _fields_ = [("role", ctypes.c_int), ("kind", ctypes.c_int), ("scheme", ctypes.c_int),
                ("block", ctypes.c_int), ("begin", ctypes.c_size_t), ("end", ctypes.c_size_t),
                ("meaning", ctypes.c_char_p)]


_lib = _load_library()
_lib.ecc200_version.restype = ctypes.c_char_p
_lib.ecc200_version.argtypes = []
_lib.ecc200_options_init.restype = None
_lib.ecc200_options_init.argtypes = [ctypes.POINTER(_Options)]
_lib.ecc200_encode.restype = ctypes.c_int
_lib.ecc200_encode.argtypes = [
    ctypes.c_char_p, ctypes.c_size_t, ctypes.POINTER(_Options),
    ctypes.POINTER(ctypes.c_void_p), ctypes.POINTER(_Error),
]
for _name in ("ecc200_symbol_rows", "ecc200_symbol_cols"):
    getattr(_lib, _name).restype = ctypes.c_int
    getattr(_lib, _name).argtypes = [ctypes.c_void_p]
_lib.ecc200_encode_text.restype = ctypes.c_int
_lib.ecc200_encode_text.argtypes = _lib.ecc200_encode.argtypes
_lib.ecc200_check_size.restype = ctypes.c_int
_lib.ecc200_check_size.argtypes = [ctypes.c_size_t, ctypes.c_int, ctypes.c_void_p, ctypes.c_void_p]
_lib.ecc200_symbol_eci.restype = ctypes.c_int
_lib.ecc200_symbol_eci.argtypes = [ctypes.c_void_p]
_lib.ecc200_symbol_modules.restype = ctypes.POINTER(ctypes.c_ubyte)
_lib.ecc200_symbol_modules.argtypes = [ctypes.c_void_p]
_lib.ecc200_symbol_codewords.restype = ctypes.POINTER(ctypes.c_ubyte)
_lib.ecc200_symbol_codewords.argtypes = [
    ctypes.c_void_p, ctypes.POINTER(ctypes.c_size_t), ctypes.POINTER(ctypes.c_size_t),
]
_lib.ecc200_symbol_free.restype = None
_lib.ecc200_symbol_free.argtypes = [ctypes.c_void_p]
for _name in ("ecc200_encode_sequence", "ecc200_encode_text_sequence"):
    getattr(_lib, _name).restype = ctypes.c_int
    getattr(_lib, _name).argtypes = [
        ctypes.c_char_p, ctypes.c_size_t, ctypes.POINTER(_Options),
        ctypes.POINTER(ctypes.POINTER(ctypes.c_void_p)), ctypes.POINTER(ctypes.c_size_t),
        ctypes.POINTER(_Error),
    ]
_lib.ecc200_sequence_free.restype = None
_lib.ecc200_sequence_free.argtypes = [ctypes.POINTER(ctypes.c_void_p)]
_lib.ecc200_symbol_data_used.restype = ctypes.c_size_t
_lib.ecc200_symbol_data_used.argtypes = [ctypes.c_void_p]
_lib.ecc200_symbol_plan.restype = ctypes.POINTER(_Segment)
_lib.ecc200_symbol_plan.argtypes = [ctypes.c_void_p, ctypes.POINTER(ctypes.c_size_t)]
_lib.ecc200_symbol_features.restype = ctypes.POINTER(_Features)
_lib.ecc200_symbol_features.argtypes = [ctypes.c_void_p]
_lib.ecc200_symbol_explain.restype = ctypes.c_int
_lib.ecc200_symbol_explain.argtypes = [
    ctypes.c_void_p, ctypes.POINTER(ctypes.POINTER(_Note)), ctypes.POINTER(ctypes.c_size_t),
    ctypes.POINTER(_Error),
]


_render_lib = None


def _renderer():
    """libecc200_render, loaded on first use (encoding alone does not need it)."""
    global _render_lib
    if _render_lib is None:
        lib = _load_library(render=True)
        lib.ecc200_render_modules.restype = ctypes.c_int
        lib.ecc200_render_modules.argtypes = [
            ctypes.c_char_p, ctypes.c_int, ctypes.c_int, ctypes.POINTER(_RenderOptions),
            ctypes.POINTER(ctypes.POINTER(ctypes.c_ubyte)), ctypes.POINTER(ctypes.c_size_t),
            ctypes.POINTER(_Error),
        ]
        lib.ecc200_free.restype = None
        lib.ecc200_free.argtypes = [ctypes.c_void_p]
        _render_lib = lib
    return _render_lib


def version():
    """The version of the loaded libecc200, "1.0.0"."""
    return _lib.ecc200_version().decode()


__version__ = version()


class _Matrix(tuple):
    """The modules as a tuple of row tuples (1 dark). Called, it gives the
    tool's --format matrix text, as Symbol.matrix() did before."""

    __slots__ = ()

    def __call__(self) -> str:
        return "".join("".join(map(str, row)) + "\n" for row in self)


class Segment(NamedTuple):
    """One run of a symbol's plan: the input bytes [begin, end) written in one
    scheme ("ascii", "c40", "text", "x12", "edifact" or "base256"), as the data
    codewords [first_codeword, end_codeword), latch and unlatch included. For
    text, the bytes are those encoded (Latin-1, UTF-8 or the ECI's set); in a
    sequence, positions in the whole data."""

    scheme: str
    begin: int
    end: int
    first_codeword: int
    end_codeword: int


class Features(NamedTuple):
    """What a symbol carries besides its data."""

    gs1: bool                     # FNC1 first: a GS1 element string
    eci: Optional[int]            # the ECI the data start with, None for none
    append: Optional[Tuple[int, int, int, int]]  # structured append: (index, count, id1, id2)
    reader_init: bool             # reader programming
    macro: Optional[int]          # 5 or 6: an ISO/IEC 15434 05 or 06 message as its macro
    eci_chosen: bool              # str that is not all Latin-1: the encoder chose ECI 26


class Note(NamedTuple):
    """What codeword `index` (from 0, in the order of Symbol.codewords) stands
    for: its value, its role ("data", "pad" or "check"), its meaning in words
    ("digits 12", "latch to C40", "check, block 2"), and for data codewords
    the input bytes it carries (part of), [begin, end), else None."""

    index: int
    value: int
    role: str
    meaning: str
    begin: Optional[int]
    end: Optional[int]


_ROLES = ("data", "pad", "check")


class Symbol:
    """A finished symbol, immutable: equal symbols compare and hash equal.

    rows, cols       its size in modules
    modules          bytes, rows * cols, row by row from the top, 1 dark
    matrix           tuple of row tuples of 0 and 1; iterating a Symbol gives the rows
    codewords        bytes: the data codewords (pads included), then the check codewords
    data_codewords   bytes: the data codewords; check_codewords the rest
    eci              the ECI the data start with, None for none
    data_used        data codewords the data took; the rest are pads
    plan             tuple of Segment: the runs of schemes over the input bytes
    features         Features: GS1, ECI, structured append, reader programming, macro
    explain()        tuple of Note: what every codeword stands for

    Equality looks at what the symbol holds; features.eci_chosen says how it
    was made (from str or bytes) and is left out.

    Drawings come from libecc200_render: svg(), png(), pdf(), eps(), pbm(),
    text(), render(kind), save(target), svg_inline(), data_uri(kind)."""

    __slots__ = ("rows", "cols", "modules", "codewords", "_data_count", "eci", "data_used",
                 "plan", "features", "_source")

    def __init__(self, rows: int, cols: int, modules: bytes, codewords: bytes,
                 data_codewords: int, eci: "int | None" = None, *,
                 data_used: "int | None" = None, plan: "tuple[Segment, ...]" = (),
                 features: "Features | None" = None, _source=None) -> None:
        if features is None:
            features = Features(False, eci, None, False, None, False)
        for name, value in (("rows", rows), ("cols", cols), ("modules", bytes(modules)),
                            ("codewords", bytes(codewords)), ("_data_count", data_codewords),
                            ("eci", eci),
                            ("data_used", data_codewords if data_used is None else data_used),
                            ("plan", tuple(Segment(*p) for p in plan)),
                            ("features", Features(*features)), ("_source", _source)):
            object.__setattr__(self, name, value)
        if len(self.modules) != rows * cols:
            raise ValueError(f"modules: {len(self.modules)} bytes for {rows}x{cols}")

    def __setattr__(self, name, value):
        raise AttributeError(f"ecc200.Symbol is immutable: cannot set {name}")

    def __delattr__(self, name):
        raise AttributeError(f"ecc200.Symbol is immutable: cannot delete {name}")

    def _key(self):
        return (self.rows, self.cols, self.modules, self.codewords, self._data_count, self.eci,
                self.data_used, self.plan, self.features._replace(eci_chosen=False))

    def __eq__(self, other):
        if not isinstance(other, Symbol):
            return NotImplemented
        return self._key() == other._key()

    def __hash__(self):
        return hash(self._key())

    def __repr__(self):
        eci = "" if self.eci is None else f", eci={self.eci}"
        return (f"<ecc200.Symbol {self.rows}x{self.cols}, {self._data_count} data + "
                f"{len(self.codewords) - self._data_count} check codewords{eci}>")

    def __reduce__(self):
        return (_symbol_of, (self.rows, self.cols, self.modules, self.codewords, self._data_count,
                             self.eci, self.data_used, self.plan, self.features, self._source))

    def explain(self) -> "tuple[Note, ...]":
        """What every codeword stands for, one Note a codeword in the order of
        codewords: the data encoded once more by the library, which explains
        them. ValueError for a Symbol made from its modules alone."""
        if self._source is None:
            raise ValueError("this symbol was not made by encode() or encode_sequence(): "
                             "nothing to explain")
        data, text, fields, sequence, index = self._source
        options = _Options(*fields)
        notes = ctypes.POINTER(_Note)()
        count = ctypes.c_size_t()
        error = _Error()
        with _encoded(data, text, options, sequence) as handles:
            status = _lib.ecc200_symbol_explain(handles[index], ctypes.byref(notes),
                                                ctypes.byref(count), ctypes.byref(error))
            if status != 0:
                error.raise_it(status)
            if count.value != len(self.codewords):
                raise RuntimeError("ecc200: the explanation is not of this symbol")
            explained = []
            for k in range(count.value):
                n = notes[k]
                data_role = n.role == 0
                explained.append(Note(k, self.codewords[k], _ROLES[n.role],
                                      n.meaning.decode("utf-8", "replace"),
                                      n.begin if data_role else None,
                                      n.end if data_role else None))
        return tuple(explained)

    @property
    def data_codewords(self) -> bytes:
        """The data codewords, pads included."""
        return self.codewords[:self._data_count]

    @property
    def check_codewords(self) -> bytes:
        """The Reed-Solomon check codewords, interleaved as the symbol holds them."""
        return self.codewords[self._data_count:]

    @property
    def matrix(self) -> "tuple[tuple[int, ...], ...]":
        """The modules as a tuple of row tuples, 1 dark, top row first."""
        c = self.cols
        return _Matrix(tuple(self.modules[r * c:(r + 1) * c]) for r in range(self.rows))

    def __iter__(self):
        return iter(self.matrix)

    def __len__(self):
        return self.rows

    def dark(self, row: int, col: int) -> bool:
        """Whether the module at (row, col) is dark; IndexError outside the symbol."""
        row = _int("row", row, -(1 << 62), 1 << 62)
        col = _int("col", col, -(1 << 62), 1 << 62)
        if not (0 <= row < self.rows and 0 <= col < self.cols):
            raise IndexError(f"module ({row}, {col}) outside the {self.rows}x{self.cols} symbol: "
                             f"rows 0 to {self.rows - 1}, columns 0 to {self.cols - 1}")
        return self.modules[row * self.cols + col] == 1

    def render(self, kind: str = "png", *, scale: "int | None" = None, xdim: "float | None" = None,
               dpi: "int | None" = None, quiet: int = 2, dark: "str | None" = "#000000",
               light: "str | None" = "#ffffff", reverse: bool = False, rotate: int = 0,
               dots: "float | None" = None, module: "int | None" = None,
               fg: "str | None" = None, bg: "str | None" = None) -> bytes:
        """The symbol drawn by libecc200_render, as bytes.

        kind     "png", "svg", "pdf", "eps", "pbm", "text" or "matrix"
        scale    pixels (printer dots) a module, 1 to 1000 (default 8); `module` is its old name
        xdim     the X-dimension in mm, 0.001 to 100: PNG and PBM round it to
                 whole dots at `dpi` (300 by default), SVG, PDF and EPS draw it exactly
        dpi      resolution in dots per inch, 1 to 100000
        quiet    light modules around the symbol, 0 to 100 (default 2)
        dark     colour of dark modules, "#rrggbb", "#rrggbbaa" or "transparent" (None too)
        light    colour of light modules and the quiet zone, likewise (`fg`/`bg` old names)
        reverse  light on dark
        rotate   0, 90, 180 or 270 degrees clockwise
        dots     round modules of that diameter in modules, 0.001 to 1

        ValueError names an option out of range, TypeError one of the wrong type."""
        if module is not None:
            if scale is not None:
                raise TypeError("scale and module: give one (module is scale's old name)")
            scale = module
        if fg is not None:
            dark = fg
        if bg is not None:
            light = bg
        options = _RenderOptions()
        options.format = _choice("kind", kind, FORMATS)
        options.module = 8 if scale is None else _int("scale", scale, 1, 1000)
        options.quiet = _int("quiet", quiet, 0, 100) or -1  # -1: ECC200_NO_QUIET_ZONE
        options.fg = _colour("dark", dark)
        options.bg = _colour("light", light)
        options.xdim_mm = 0 if xdim is None else _real("xdim", xdim, 0, 100, low_open=True)
        options.dpi = 0 if dpi is None else _int("dpi", dpi, 1, 100000)
        options.reverse = _bool("reverse", reverse)
        rotate = _int("rotate", rotate, 0, 270)
        if rotate % 90 != 0:
            raise ValueError(f"rotate {rotate}: 0, 90, 180 or 270 degrees")
        options.rotate = rotate
        options.dots = 0 if dots is None else _real("dots", dots, 0, 1, low_open=True)
        lib = _renderer()
        data = ctypes.POINTER(ctypes.c_ubyte)()
        size = ctypes.c_size_t()
        error = _Error()
        status = lib.ecc200_render_modules(self.modules, self.rows, self.cols,
                                           ctypes.byref(options), ctypes.byref(data),
                                           ctypes.byref(size), ctypes.byref(error))
        if status != 0:
            error.raise_it(status)
        try:
            return ctypes.string_at(data, size.value)
        finally:
            lib.ecc200_free(data)

    def svg(self, **options) -> str:
        """SVG text; options as render()."""
        return self.render("svg", **options).decode()

    def png(self, **options) -> bytes:
        """PNG bytes; options as render()."""
        return self.render("png", **options)

    def pdf(self, **options) -> bytes:
        """A one-page PDF; options as render()."""
        return self.render("pdf", **options)

    def eps(self, **options) -> bytes:
        """Encapsulated PostScript; options as render()."""
        return self.render("eps", **options)

    def pbm(self, **options) -> bytes:
        """A binary PBM image; options as render()."""
        return self.render("pbm", **options)

    def text(self, **options) -> str:
        """Unicode half blocks, two module rows a line; options as render()."""
        return self.render("text", **options).decode()

    def svg_inline(self, **options) -> str:
        """The SVG without its XML declaration, to put inside HTML."""
        svg = self.svg(**options)
        if svg.startswith("<?xml"):
            svg = svg[svg.index("?>") + 2:].lstrip()
        return svg

    def data_uri(self, kind: str = "png", **options) -> str:
        """A data: URI of the drawing (png, svg, pdf, eps, pbm), for HTML or CSS."""
        mime = _MIME.get(kind)
        if mime is None:
            raise ValueError(f"kind {kind!r}: one of {', '.join(_MIME)}")
        return f"data:{mime};base64," + base64.b64encode(self.render(kind, **options)).decode()

    def _repr_svg_(self) -> str:
        return self.svg_inline()

    def _repr_png_(self) -> bytes:
        return self.png()

    def to_numpy(self):
        """A numpy uint8 array of rows x cols, 1 dark (numpy must be installed)."""
        import numpy

        return numpy.frombuffer(self.modules, dtype=numpy.uint8).reshape(self.rows, self.cols).copy()

    def __array__(self, dtype=None, copy=None):
        array = self.to_numpy()
        return array if dtype is None else array.astype(dtype)

    def to_pil(self, mode: str = "1", scale: int = 1, quiet: int = 0):
        """A Pillow image, mode "1" or "L", black modules on white, `scale` pixels a
        module (1 to 1000) and `quiet` light modules around (0 to 100)."""
        from PIL import Image

        if mode not in ("1", "L"):
            raise ValueError(f"mode {mode!r}: '1' or 'L'")
        pgm = self.render("pbm", scale=scale, quiet=quiet)
        image = Image.open(io.BytesIO(pgm))
        image.load()
        return image.convert(mode)

    def save(self, target, kind: "str | None" = None, **options) -> None:
        """Writes the drawing to target: a path (str or os.PathLike), or a binary file
        object. kind is png, svg, pdf, eps, pbm or text, by default from the path's
        extension; options as render(). A path is replaced whole or left as it was,
        as the tool replaces its files: a symbolic link is followed (the file it
        leads to is replaced, the link stays), a replaced file keeps its mode, a
        new one gets 0666 less the umask, and a device or a pipe is written in
        place. A failure names the path."""
        if hasattr(target, "write"):
            if kind is None:
                name = getattr(target, "name", None)
                kind = _kind_of(name) if isinstance(name, str) else None
                if kind is None:
                    raise ValueError("kind: give it for a file object (png, svg, pdf, eps, pbm, text)")
            target.write(self.render(kind, **options))
            return
        try:
            path = os.fspath(target)
        except TypeError:
            raise TypeError(f"target: a path or a binary file object, not {type(target).__name__}") from None
        if isinstance(path, bytes):
            path = os.fsdecode(path)
        if kind is None:
            kind = _kind_of(path)
            if kind is None:
                raise ValueError(f"{path}: the extension is none of {', '.join(_EXTENSIONS)}; give kind")
        _write_file(path, self.render(kind, **options))


def _write_file(path, content):
    """Writes content to path as the tool writes its files: a new file beside
    the target renamed over it, so that the target is replaced whole or left
    as it was. A symbolic link is followed and stays in place; the replaced
    file's mode (and owner, where the user may) is kept, a new file gets
    0666 less the umask; a device or a pipe is written in place."""
    if _is_special(path):
        try:
            fd = os.open(path, os.O_WRONLY | os.O_CLOEXEC)
            with os.fdopen(fd, "wb") as f:
                f.write(content)
        except OSError as e:
            raise OSError(e.errno, f"cannot write {path}: {e.strerror}", path) from None
        return
    target = _resolve_links(path)
    directory = os.path.dirname(os.path.abspath(target))
    try:
        fd, temporary = tempfile.mkstemp(dir=directory, prefix=".ecc200-")
    except OSError as e:
        raise OSError(e.errno, f"cannot write {path}: {e.strerror}", path) from None
    try:
        with os.fdopen(fd, "wb") as f:
            _keep_mode(f.fileno(), target)
            f.write(content)
        os.replace(temporary, target)
    except OSError as e:
        os.unlink(temporary)
        raise OSError(e.errno, f"cannot write {path}: {e.strerror}", path) from None
    except BaseException:
        os.unlink(temporary)
        raise


def _is_special(path):
    try:
        mode = os.stat(path).st_mode
    except OSError:
        return False
    return not stat.S_ISREG(mode) and not stat.S_ISDIR(mode)


def _resolve_links(path):
    """The file a symbolic link at path leads to, or path itself when it is
    no link or leads nowhere. In a sticky, world-writable directory (/tmp) a
    link is followed only when it is the user's or the directory owner's, as
    the kernel's protected_symlinks has it."""
    current = path
    for _ in range(40):
        try:
            link = os.lstat(current)
        except OSError:
            return path  # leads nowhere
        if not stat.S_ISLNK(link.st_mode):
            return current
        directory = os.path.dirname(current) or "."
        try:
            parent = os.stat(directory)
        except OSError:
            parent = None
        if (parent is not None and parent.st_mode & stat.S_ISVTX and parent.st_mode & stat.S_IWOTH
                and link.st_uid not in (os.geteuid(), parent.st_uid)):
            raise PermissionError(errno.EACCES, f"cannot write {path}: will not follow the link "
                                  f"{current}, another user's in a sticky, world-writable directory",
                                  path)
        try:
            to = os.readlink(current)
        except OSError:
            return path
        current = os.path.join(directory, to)
    raise OSError(errno.ELOOP, f"cannot write {path}: {os.strerror(errno.ELOOP)}", path)


def _keep_mode(fd, target):
    """Gives the new file the mode of the regular file it replaces, and its
    owner where the user may; else 0666 less the umask, as a new file gets."""
    try:
        old = os.stat(target)
    except OSError:
        old = None
    if old is None or not stat.S_ISREG(old.st_mode):
        os.fchmod(fd, 0o666 & ~_umask())
        return
    if (old.st_uid, old.st_gid) != (os.geteuid(), os.getegid()):
        try:
            os.fchown(fd, old.st_uid, old.st_gid)
        except OSError:
            pass
    os.fchmod(fd, stat.S_IMODE(old.st_mode))


_MIME = {"png": "image/png", "svg": "image/svg+xml", "pdf": "application/pdf",
         "eps": "application/postscript", "pbm": "image/x-portable-bitmap"}
_EXTENSIONS[".txt"] = "text"


def _kind_of(path):
    return _EXTENSIONS.get(os.path.splitext(path)[1].lower())


def _int(name, value, low, high):
    # True is 1 to Python, but eci=True or scale=True is a mistake, not ECI 1.
    if isinstance(value, bool):
        raise TypeError(f"{name}: a whole number, not bool")
    if not isinstance(value, int):
        try:
            value = operator.index(value)
        except TypeError:
            raise TypeError(f"{name}: a whole number, not {type(value).__name__}") from None
    if not low <= value <= high:
        raise ValueError(f"{name} {value}: runs from {low} to {high}")
    return value


def _real(name, value, low, high, low_open=False):
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise TypeError(f"{name}: a number, not {type(value).__name__}")
    if not (value > low if low_open else value >= low) or not value <= high:
        raise ValueError(f"{name} {value}: runs from {low} ({'excluded' if low_open else 'included'}) to {high}")
    return float(value)


def _bool(name, value):
    if not isinstance(value, (bool, int)):
        raise TypeError(f"{name}: True or False, not {type(value).__name__}")
    return bool(value)


_COLOUR = re.compile(r"#[0-9a-fA-F]{6}(?:[0-9a-fA-F]{2})?")


def _colour(name, value):
    # "transparent" as the tool and the C interface spell it; None the same.
    if value is None:
        return b"transparent"
    if not isinstance(value, str):
        raise TypeError(f"{name}: '#rrggbb', '#rrggbbaa', 'transparent' or None, not {type(value).__name__}")
    if value.lower() == "transparent":
        return b"transparent"
    if not _COLOUR.fullmatch(value):
        raise ValueError(f"{name} {value!r}: '#rrggbb', '#rrggbbaa', 'transparent' or None")
    return value.encode()


def _umask():
    mask = os.umask(0)
    os.umask(mask)
    return mask


def _choice(name, value, choices):
    if value not in choices:
        raise ValueError(f"{name} {value!r}: one of {', '.join(choices)}")
    return choices.index(value)


def _size(size):
    if size is None:
        return 0, 0
    if isinstance(size, str):
        rows, sep, cols = size.lower().partition("x")
        if not (sep and rows.isdigit() and cols.isdigit()):
            raise ValueError(f"size {size!r}: (rows, cols) or 'ROWSxCOLS', e.g. (16, 48) or '16x48'")
        rows, cols = int(rows), int(cols)
    elif isinstance(size, (tuple, list)):
        if len(size) != 2:
            raise ValueError(f"size {size!r}: (rows, cols), two numbers")
        rows, cols = size
    else:
        raise TypeError(f"size: (rows, cols) or 'ROWSxCOLS', not {type(size).__name__}")
    return _int("size rows", rows, 8, 144), _int("size cols", cols, 8, 144)


def encode(data: "str | bytes | bytearray | memoryview", *, scheme: str = "auto",
           shape: "str | None" = None, size: "tuple[int, int] | str | None" = None,
           gs1: bool = False, eci: "int | None" = None, reader_init: bool = False,
           append: "tuple[int, ...] | None" = None, dmre: bool = False, pads: str = "iso",
           order144: str = "iso", gs_separator: bool = False,
           rectangular: bool = False) -> Symbol:
    """Encodes data into the smallest symbol the options allow.

    data         str: text, written in ISO/IEC 8859-1 without an ECI when every character
                 is in it, else as UTF-8 under ECI 26, or converted to the character set
                 of eci (3-18 ISO/IEC 8859, 20 Shift JIS, 21-24 Windows-125x, 25-26 and
                 33-35 UTF-16/8/32, 27 US-ASCII, 28 Big5, 29 GB 2312, 30 EUC-KR, 31 GBK,
                 32 GB 18030); CharsetError names a character the set lacks.
                 bytes-like: the bytes as they are, eci only marks them.

    scheme       "auto" (every scheme mixed for the smallest symbol), "ascii", "c40",
                 "text", "x12", "edifact" or "base256"
    shape        "square" (default), "rectangle" or "any" (the smallest area);
                 rectangular=True is the old spelling of shape="rectangle"
    size         a forced size, (rows, cols) or "ROWSxCOLS", rows and cols 8 to 144:
                 (16, 48), "144x144"; SizeError when no symbol has that size
    gs1          True: data are a GS1 element string, "(01)09521234543213(17)251231";
                 gs_separator=True writes GS between fields instead of FNC1
    eci          Extended Channel Interpretation, 0 to 999999 (26: UTF-8); None: chosen
                 for text, none for bytes
    reader_init  True: reader programming
    append       structured append: (index, count) or (index, count, file_id1, file_id2),
                 index 1 to count, count 2 to 16, file ids 1 to 254
    dmre         True: rectangles may be DMRE sizes (ISO/IEC 21471)
    pads         "iso": 129, then each later pad randomised for its position, as
                 ISO/IEC 16022 writes them; "plain": 129 every one
    order144     "iso" or "compat": the order of the check codewords of 144 x 144

    Raises CapacityError (the data fit no symbol allowed), SizeError, Gs1Error,
    CharsetError, OptionError: all EncodeError, a ValueError. A number out of its
    range is a ValueError naming the option, a wrong type a TypeError naming it.
    """
    return _encode(data, False, _options(
        "encode", scheme=scheme, shape=shape, size=size, gs1=gs1, eci=eci,
        reader_init=reader_init, append=append, dmre=dmre, pads=pads, order144=order144,
        gs_separator=gs_separator, rectangular=rectangular))[0]


def encode_sequence(data: "str | bytes | bytearray | memoryview", *, scheme: str = "auto",
                    shape: "str | None" = None, size: "tuple[int, int] | str | None" = None,
                    eci: "int | None" = None, file_id: "tuple[int, int] | None" = None,
                    dmre: bool = False, pads: str = "iso", order144: str = "iso",
                    rectangular: bool = False) -> "tuple[Symbol, ...]":
    """Spreads data over the fewest symbols of a structured-append sequence,
    at most 16, each symbol the smallest the options allow that holds its
    part; data that fit one symbol give that one, without a sequence header.

    data         str: text, converted as encode() converts it, every symbol
                 starting with the ECI; bytes-like: the bytes as they are
    scheme       "auto" (every scheme mixed for the smallest symbols), "ascii", "c40",
                 "text", "x12", "edifact" or "base256"
    shape        "square" (default), "rectangle" or "any" (the smallest area);
                 rectangular=True is the old spelling of shape="rectangle"
    size         one size for every symbol, (rows, cols) or "ROWSxCOLS", rows and cols
                 8 to 144: (24, 24), "16x48"; SizeError when no symbol has that size
    eci          Extended Channel Interpretation, 0 to 999999 (26: UTF-8); None: chosen
                 for text, none for bytes
    file_id      the sequence's file id (id1, id2), each 1 to 254; None: derived from
                 the data. Every symbol has the same.
    dmre         True: rectangles may be DMRE sizes (ISO/IEC 21471)
    pads         "iso": 129, then each later pad randomised for its position, as
                 ISO/IEC 16022 writes them; "plain": 129 every one
    order144     "iso" or "compat": the order of the check codewords of 144 x 144

    GS1 data, reader programming and a structured-append position of one's own
    are encode()'s alone. Returns a tuple of Symbols, in order; symbol.features.append
    is (index, count, id1, id2). Raises CapacityError when sixteen symbols do not
    hold the data, and SizeError, CharsetError, OptionError as encode() does. A
    number out of its range is a ValueError naming the option, a wrong type a
    TypeError naming it.
    """
    options = _options("encode_sequence", scheme=scheme, shape=shape, size=size, eci=eci,
                       dmre=dmre, pads=pads, order144=order144, rectangular=rectangular)
    if file_id is not None:
        if not isinstance(file_id, (tuple, list)):
            raise TypeError(f"file_id: a tuple (id1, id2), not {type(file_id).__name__}")
        if len(file_id) != 2:
            raise ValueError(f"file_id {file_id!r}: (id1, id2), two numbers")
        options.append_file_id1 = _int("file_id id1", file_id[0], 1, 254)
        options.append_file_id2 = _int("file_id id2", file_id[1], 1, 254)
    return _encode(data, True, options)


def _options(caller, *, scheme="auto", shape=None, size=None, gs1=False, eci=None,
             reader_init=False, append=None, dmre=False, pads="iso", order144="iso",
             gs_separator=False, rectangular=False):
    """The keywords of encode() and encode_sequence(), checked, as ecc200_options."""
    if shape is None:
        shape = "rectangle" if rectangular else "square"
    elif rectangular and shape != "rectangle":
        raise ValueError(f"rectangular=True and shape={shape!r} contradict each other")

    options = _Options()
    _lib.ecc200_options_init(ctypes.byref(options))
    options.scheme = _choice("scheme", scheme, SCHEMES)
    options.shape = _choice("shape", shape, SHAPES)
    options.order144 = _choice("order144", order144, _ORDERS144)
    options.pads = _choice("pads", pads, _PADS)
    options.rows, options.cols = _size(size)
    options.dmre = _bool("dmre", dmre)
    options.gs1 = _bool("gs1", gs1)
    options.gs_separator = _bool("gs_separator", gs_separator)
    options.reader_init = _bool("reader_init", reader_init)
    if eci is not None:
        options.has_eci = 1
        options.eci = _int("eci", eci, 0, 999999)
    if append is not None:
        if not isinstance(append, (tuple, list)):
            raise TypeError(f"append: a tuple (index, count[, id1, id2]), not {type(append).__name__}")
        if len(append) not in (2, 4):
            raise ValueError(f"append {append!r}: (index, count) or (index, count, id1, id2)")
        count = _int("append count", append[1], 2, 16)
        options.append_count = count
        options.append_index = _int("append index", append[0], 1, count)
        if len(append) == 4:
            options.append_file_id1 = _int("append file_id1", append[2], 1, 254)
            options.append_file_id2 = _int("append file_id2", append[3], 1, 254)
    return options


class _encoded:
    """The library's symbols of data (encoded once, or as a sequence), freed on exit."""

    def __init__(self, data, text, options, sequence):
        self.error = _Error()
        if sequence:
            self.array = ctypes.POINTER(ctypes.c_void_p)()
            count = ctypes.c_size_t()
            function = _lib.ecc200_encode_text_sequence if text else _lib.ecc200_encode_sequence
            status = function(data, len(data), ctypes.byref(options), ctypes.byref(self.array),
                              ctypes.byref(count), ctypes.byref(self.error))
            self.handles = [self.array[k] for k in range(count.value)] if status == 0 else []
        else:
            self.array = None
            handle = ctypes.c_void_p()
            function = _lib.ecc200_encode_text if text else _lib.ecc200_encode
            status = function(data, len(data), ctypes.byref(options), ctypes.byref(handle),
                              ctypes.byref(self.error))
            self.handles = [handle.value] if status == 0 else []
        if status != 0:
            self.error.raise_it(status)

    def __enter__(self):
        return self.handles

    def __exit__(self, *exc):
        if self.array is not None:
            _lib.ecc200_sequence_free(self.array)
        else:
            for handle in self.handles:
                _lib.ecc200_symbol_free(handle)


def _encode(data, sequence, options):
    text = isinstance(data, str)
    if not text and not isinstance(data, (bytes, bytearray, memoryview)):
        raise TypeError(f"data: bytes or str, not {type(data).__name__}")
    # Data that no symbol (or sequence) holds are refused from their size,
    # characters or bytes, before they are converted or copied.
    error = _Error()
    size = len(data) if text else memoryview(data).nbytes
    status = _lib.ecc200_check_size(size, 1 if sequence else 0, ctypes.byref(options),
                                    ctypes.byref(error))
    if status != 0:
        error.raise_it(status)
    data = data.encode("utf-8", "surrogatepass") if text else bytes(data)
    fields = tuple(getattr(options, name) for name, _ in _Options._fields_)
    with _encoded(data, text, options, sequence) as handles:
        return tuple(_symbol_from(handle, (data, text, fields, sequence, k))
                     for k, handle in enumerate(handles))


def _symbol_from(handle, source):
    rows = _lib.ecc200_symbol_rows(handle)
    cols = _lib.ecc200_symbol_cols(handle)
    modules = ctypes.string_at(_lib.ecc200_symbol_modules(handle), rows * cols)
    count, data_count = ctypes.c_size_t(), ctypes.c_size_t()
    pointer = _lib.ecc200_symbol_codewords(handle, ctypes.byref(count), ctypes.byref(data_count))
    codewords = ctypes.string_at(pointer, count.value)
    runs = ctypes.c_size_t()
    plan = _lib.ecc200_symbol_plan(handle, ctypes.byref(runs))
    plan = tuple(Segment(SCHEMES[p.scheme], p.begin, p.end, p.first_codeword, p.end_codeword)
                 for p in (plan[k] for k in range(runs.value)))
    f = _lib.ecc200_symbol_features(handle).contents
    eci = None if f.eci < 0 else f.eci
    features = Features(
        bool(f.gs1), eci,
        (f.append_index, f.append_count, f.append_file_id1, f.append_file_id2)
        if f.append_count else None,
        bool(f.reader_init), f.macro or None, bool(f.eci_chosen))
    return Symbol(rows, cols, modules, codewords, data_count.value, eci,
                  data_used=_lib.ecc200_symbol_data_used(handle), plan=plan, features=features,
                  _source=source)


def _symbol_of(rows, cols, modules, codewords, data_count, eci, data_used, plan, features,
               source):
    return Symbol(rows, cols, modules, codewords, data_count, eci, data_used=data_used,
                  plan=plan, features=features, _source=source)
