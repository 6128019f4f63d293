"""Data Matrix (ECC200) symbols of bytes or text, by libecc200 through ctypes.

    import ecc200

    symbol = ecc200.encode("Hello, world")          # str is text: Latin-1, or UTF-8 under ECI 26
    symbol.rows, symbol.cols                        # 16, 16
    symbol.modules                                  # rows * cols bytes, row by row, 1 dark
    symbol.save("hello.png")                        # PNG, SVG, PDF, EPS or PBM, by the extension
    symbol.render("pdf", xdim=0.5)                  # bytes of a PDF, 0.5 mm a module
    ecc200.encode(b"\\x00\\x01", rectangular=True)    # bytes as they are
    ecc200.encode("日本", eci=20).eci               # 20: the text in Shift JIS

A failure raises EncodeError (a ValueError) with the library's code and
message: ErrorCode.CAPACITY when the data fit no symbol allowed.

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
import io
import operator
import os
import re
import tempfile

__all__ = ["encode", "Symbol", "EncodeError", "CapacityError", "SizeError", "OptionError",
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

    def __new__(cls, code=None, message=""):
        if cls is EncodeError:
            cls = _ERROR_CLASSES.get(code, EncodeError)
        return super().__new__(cls, code, message)

    def __init__(self, code, message):
        try:
            code = ErrorCode(code)
        except ValueError:
            pass
        super().__init__(f"{message} ({getattr(code, 'name', code)})")
        self.code = code
        self.message = message
        # The figures the library states in English, as numbers; None when absent.
        self.needed = self.capacity = self.symbol_size = self.asked_size = None
        found = _NEED.search(message)
        if found:
            self.needed = int(found["needed"].replace(",", ""))
            self.capacity = int(found["capacity"].replace(",", ""))
            self.symbol_size = (int(found["rows"]), int(found["cols"]))
        found = _NO_SIZE.search(message)
        if found:
            self.asked_size = (int(found["rows"]), int(found["cols"]))

    def __reduce__(self):
        return (EncodeError, (int(self.code), self.message))


_NEED = re.compile(r"the data need (?:at least )?(?P<needed>[\d,]+) data codewords; the "
                   r"(?:largest (?:\w+ )?symbol, )?(?P<rows>\d+)x(?P<cols>\d+)"
                   r"(?:,| symbol asked for) holds (?P<capacity>[\d,]+)")
_NO_SIZE = re.compile(r"no symbol is (?P<rows>\d+)x(?P<cols>\d+)")


class CapacityError(EncodeError):
    """The data need more data codewords than the largest symbol allowed holds:
    .needed (a lower bound when the message says "at least"), .capacity and
    .symbol_size (rows, cols) of that symbol."""


class SizeError(EncodeError):
    """A size that names no symbol: .asked_size (rows, cols)."""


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
    _fields_ = [("code", ctypes.c_int), ("message", ctypes.c_char * 256)]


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


class Symbol:
    """A finished symbol, immutable: equal symbols compare and hash equal.

    rows, cols       its size in modules
    modules          bytes, rows * cols, row by row from the top, 1 dark
    matrix           tuple of row tuples of 0 and 1; iterating a Symbol gives the rows
    codewords        bytes: the data codewords (pads included), then the check codewords
    data_codewords   bytes: the data codewords; check_codewords the rest
    eci              the ECI the data start with, None for none

    Drawings come from libecc200_render: svg(), png(), pdf(), eps(), pbm(),
    text(), render(kind), save(target), svg_inline(), data_uri(kind)."""

    __slots__ = ("rows", "cols", "modules", "codewords", "_data_count", "eci")

    def __init__(self, rows: int, cols: int, modules: bytes, codewords: bytes,
                 data_codewords: int, eci: "int | None" = None) -> None:
        for name, value in (("rows", rows), ("cols", cols), ("modules", bytes(modules)),
                            ("codewords", bytes(codewords)), ("_data_count", data_codewords),
                            ("eci", eci)):
            object.__setattr__(self, name, value)
        if len(self.modules) != rows * cols:
            raise ValueError(f"modules: {len(self.modules)} bytes for {rows}x{cols}")

    def __setattr__(self, name, value):
        raise AttributeError(f"ecc200.Symbol is immutable: cannot set {name}")

    def __delattr__(self, name):
        raise AttributeError(f"ecc200.Symbol is immutable: cannot delete {name}")

    def _key(self):
        return (self.rows, self.cols, self.modules, self.codewords, self._data_count, self.eci)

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
        return (Symbol, (self.rows, self.cols, self.modules, self.codewords, self._data_count,
                         self.eci))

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
        xdim     the X-dimension in mm, above 0 and at most 100: PNG and PBM round it to
                 whole dots at `dpi` (300 by default), SVG, PDF and EPS draw it exactly
        dpi      resolution in dots per inch, 1 to 100000
        quiet    light modules around the symbol, 0 to 100 (default 2)
        dark     colour of dark modules, "#rrggbb" or "#rrggbbaa"; None: transparent
        light    colour of light modules and the quiet zone, likewise (`fg`/`bg` old names)
        reverse  light on dark
        rotate   0, 90, 180 or 270 degrees clockwise
        dots     round modules of that diameter in modules, above 0 and at most 1

        ValueError names an option out of range, TypeError one of the wrong type."""
        if module is not None:
            if scale is not None:
                raise TypeError("scale and module: give one (module is scale's old name)")
            scale = module
        if fg is not None:
            dark = fg
        if bg is not None:
            light = None if bg == "transparent" else bg
        options = _RenderOptions()
        options.format = _choice("kind", kind, FORMATS)
        options.module = 8 if scale is None else _int("scale", scale, 1, 1000)
        options.quiet = _int("quiet", quiet, 0, 100) or -1  # -1: ECC200_NO_QUIET_ZONE
        options.fg = _colour("dark", dark)
        options.bg = _colour("light", light)
        options.xdim_mm = 0 if xdim is None else _real("xdim", xdim, 0, 100, low_open=True)
        options.dpi = 0 if dpi is None else _int("dpi", dpi, 1, 100000)
        options.reverse = _bool("reverse", reverse)
        if rotate not in (0, 90, 180, 270) or isinstance(rotate, bool):
            raise ValueError(f"rotate {rotate!r}: 0, 90, 180 or 270 degrees")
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
            raise EncodeError(status, error.message.decode("utf-8", "replace"))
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
        extension; options as render(). A path is replaced whole or left as it was;
        a failure names the path."""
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
        content = self.render(kind, **options)
        directory = os.path.dirname(os.path.abspath(path))
        try:
            fd, temporary = tempfile.mkstemp(dir=directory, prefix=".ecc200-")
        except OSError as e:
            raise OSError(e.errno, f"cannot write {path}: {e.strerror}", path) from None
        try:
            with os.fdopen(fd, "wb") as f:
                f.write(content)
            os.chmod(temporary, 0o666 & ~_umask())
            os.replace(temporary, path)
        except OSError as e:
            os.unlink(temporary)
            raise OSError(e.errno, f"cannot write {path}: {e.strerror}", path) from None
        except BaseException:
            os.unlink(temporary)
            raise


_MIME = {"png": "image/png", "svg": "image/svg+xml", "pdf": "application/pdf",
         "eps": "application/postscript", "pbm": "image/x-portable-bitmap"}
_EXTENSIONS[".txt"] = "text"


def _kind_of(path):
    return _EXTENSIONS.get(os.path.splitext(path)[1].lower())


def _int(name, value, low, high):
    if isinstance(value, bool) or not isinstance(value, int):
        try:
            value = operator.index(value)
        except TypeError:
            raise TypeError(f"{name}: a whole number, not {type(value).__name__}") from None
        if isinstance(value, bool):
            raise TypeError(f"{name}: a whole number, not bool")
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
    if value is None:
        return b"#00000000"
    if not isinstance(value, str):
        raise TypeError(f"{name}: '#rrggbb', '#rrggbbaa' or None, not {type(value).__name__}")
    if not _COLOUR.fullmatch(value):
        raise ValueError(f"{name} {value!r}: '#rrggbb', '#rrggbbaa' or None (transparent)")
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
    text = isinstance(data, str)
    if text:
        data = data.encode("utf-8", "surrogatepass")
    elif isinstance(data, (bytes, bytearray, memoryview)):
        data = bytes(data)
    else:
        raise TypeError(f"data: bytes or str, not {type(data).__name__}")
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

    handle = ctypes.c_void_p()
    error = _Error()
    function = _lib.ecc200_encode_text if text else _lib.ecc200_encode
    status = function(data, len(data), ctypes.byref(options), ctypes.byref(handle),
                      ctypes.byref(error))
    if status != 0:
        raise EncodeError(status, error.message.decode("utf-8", "replace"))
    try:
        rows = _lib.ecc200_symbol_rows(handle)
        cols = _lib.ecc200_symbol_cols(handle)
        modules = ctypes.string_at(_lib.ecc200_symbol_modules(handle), rows * cols)
        count, data_count = ctypes.c_size_t(), ctypes.c_size_t()
        pointer = _lib.ecc200_symbol_codewords(handle, ctypes.byref(count), ctypes.byref(data_count))
        codewords = ctypes.string_at(pointer, count.value)
        eci = _lib.ecc200_symbol_eci(handle)
    finally:
        _lib.ecc200_symbol_free(handle)
    return Symbol(rows, cols, modules, codewords, data_count.value, None if eci < 0 else eci)
