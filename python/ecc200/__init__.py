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

import ctypes
import ctypes.util
import enum
import os
import tempfile

__all__ = ["encode", "Symbol", "EncodeError", "ErrorCode", "SCHEMES", "SHAPES", "FORMATS",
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
    """The encoder refused the data or the options: .code (ErrorCode) and .message."""

    def __init__(self, code, message):
        try:
            code = ErrorCode(code)
        except ValueError:
            pass
        super().__init__(f"{message} ({getattr(code, 'name', code)})")
        self.code = code
        self.message = message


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


class Symbol:
    """A finished symbol: its size, its modules and its codewords, all plain Python values."""

    __slots__ = ("rows", "cols", "modules", "codewords", "data_codewords", "eci")

    def __init__(self, rows, cols, modules, codewords, data_codewords, eci=None):
        self.rows = rows
        self.cols = cols
        self.modules = modules  # bytes, rows * cols, row by row from the top, 1 dark
        self.codewords = codewords  # bytes: data codewords (pads included), then check codewords
        self.data_codewords = data_codewords  # how many of codewords are data codewords
        self.eci = eci  # the ECI the data start with, None for none

    def __repr__(self):
        return f"<ecc200.Symbol {self.rows}x{self.cols}>"

    def dark(self, row, col):
        if not (0 <= row < self.rows and 0 <= col < self.cols):
            raise IndexError(f"module ({row}, {col}) outside {self.rows}x{self.cols}")
        return self.modules[row * self.cols + col] == 1

    def matrix(self):
        """One line of 0 and 1 a row, top row first: the tool's --format matrix."""
        return "".join(
            "".join("1" if m else "0" for m in self.modules[r * self.cols:(r + 1) * self.cols]) + "\n"
            for r in range(self.rows)
        )

    def render(self, format="png", *, module=8, quiet=2, fg="#000000", bg="#ffffff", xdim=None,
               dpi=None, reverse=False, rotate=0, dots=None):
        """The symbol drawn by libecc200_render, as bytes: format "png", "svg", "pdf",
        "eps", "pbm", "text" or "matrix"; `module` pixels a module, or an X-dimension
        `xdim` in mm (PNG and PBM: whole dots at `dpi`, 300 by default); `quiet`
        light modules around; colours "#rrggbb", "#rrggbbaa", bg also
        "transparent"; `reverse` light on dark; `rotate` 0, 90, 180 or 270 degrees
        clockwise; `dots` the diameter of round modules, a fraction of a module.
        Bad options raise ValueError with the library's message."""
        _check_drawing(module, quiet)
        options = _RenderOptions()
        options.format = _choice("format", format, FORMATS)
        options.module = module
        options.quiet = quiet if quiet > 0 else -1  # ECC200_NO_QUIET_ZONE
        options.fg = fg.encode()
        options.bg = bg.encode()
        options.xdim_mm = xdim or 0
        options.dpi = dpi or 0
        options.reverse = bool(reverse)
        options.rotate = rotate
        options.dots = dots or 0
        lib = _renderer()
        data = ctypes.POINTER(ctypes.c_ubyte)()
        size = ctypes.c_size_t()
        error = _Error()
        status = lib.ecc200_render_modules(bytes(self.modules), self.rows, self.cols,
                                           ctypes.byref(options), ctypes.byref(data),
                                           ctypes.byref(size), ctypes.byref(error))
        message = error.message.decode("utf-8", "replace")
        if status == ErrorCode.INVALID_OPTION:
            raise ValueError(message)
        if status != 0:
            raise EncodeError(status, message)
        try:
            return ctypes.string_at(data, size.value)
        finally:
            lib.ecc200_free(data)

    def svg(self, module=8, quiet=2, fg="#000000", bg="#ffffff"):
        """SVG text: a path of the dark runs of each row, the viewBox in modules,
        `module` pixels a module and `quiet` light modules around."""
        return self.render("svg", module=module, quiet=quiet, fg=fg, bg=bg).decode()

    def png(self, module=8, quiet=2):
        """PNG bytes: a 1-bit palette image, black on white, `module` pixels a
        module and `quiet` light modules around."""
        return self.render("png", module=module, quiet=quiet)

    def save(self, path, module=8, quiet=2, **options):
        """Writes PNG, SVG, PDF, EPS or PBM by the extension of path (.png, .svg,
        .pdf, .eps, .pbm), drawn as render() draws; the file is replaced whole or
        left as it was."""
        path = os.fspath(path)
        extension = os.path.splitext(path)[1].lower()
        if extension not in _EXTENSIONS:
            raise ValueError(f"{path}: the extension is none of {', '.join(_EXTENSIONS)}")
        content = self.render(_EXTENSIONS[extension], module=module, quiet=quiet, **options)
        directory = os.path.dirname(os.path.abspath(path))
        fd, temporary = tempfile.mkstemp(dir=directory, prefix=".ecc200-")
        try:
            with os.fdopen(fd, "wb") as f:
                f.write(content)
            os.chmod(temporary, 0o666 & ~_umask())
            os.replace(temporary, path)
        except BaseException:
            os.unlink(temporary)
            raise


def _umask():
    mask = os.umask(0)
    os.umask(mask)
    return mask


def _check_drawing(module, quiet):
    if not isinstance(module, int) or module < 1:
        raise ValueError(f"module {module!r}: a whole number of pixels, 1 or more")
    if not isinstance(quiet, int) or quiet < 0:
        raise ValueError(f"quiet {quiet!r}: a whole number of modules, 0 or more")
    return module, quiet


def _choice(name, value, choices):
    if value not in choices:
        raise ValueError(f"{name} {value!r}: one of {', '.join(choices)}")
    return choices.index(value)


def _size(size):
    if size is None:
        return 0, 0
    if isinstance(size, str):
        rows, sep, cols = size.lower().partition("x")
        if sep and rows.isdigit() and cols.isdigit():
            return int(rows), int(cols)
    elif isinstance(size, (tuple, list)) and len(size) == 2 and all(isinstance(n, int) for n in size):
        return size[0], size[1]
    raise ValueError(f"size {size!r}: (rows, cols) or 'ROWSxCOLS', e.g. (16, 48) or '16x48'")


def encode(data, scheme="auto", rectangular=False, size=None, gs1=False, eci=None, *,
           shape=None, dmre=False, gs_separator=False, reader_init=False, append=None,
           order144="iso", pads="iso"):
    """Encodes data into the smallest symbol the options allow.

    data         str: text, written in ISO/IEC 8859-1 without an ECI when every character
                 is in it, else as UTF-8 under ECI 26, or converted to the character set
                 of eci (3-18 ISO/IEC 8859, 20 Shift JIS, 21-24 Windows-125x, 25-26 and
                 33-35 UTF-16/8/32, 27 US-ASCII, 28 Big5, 29 GB 2312, 30 EUC-KR, 31 GBK,
                 32 GB 18030); EncodeError with ErrorCode.CHARSET names a character the
                 set lacks. bytes-like: the bytes as they are, eci only marks them.

    scheme       "auto" (every scheme mixed for the smallest symbol), "ascii", "c40",
                 "text", "x12", "edifact" or "base256"
    rectangular  True: the smallest rectangle; shape="any" takes the smallest area
    size         a forced size, (rows, cols) or "ROWSxCOLS": (16, 48), "144x144"
    gs1          data are a GS1 element string, "(01)09521234543213(17)251231";
                 gs_separator=True writes GS between fields instead of FNC1
    eci          Extended Channel Interpretation 0 to 999999 (26: UTF-8), None: chosen for
                 text, none for bytes
    dmre         rectangles may be DMRE sizes (ISO/IEC 21471)
    reader_init  reader programming
    append       structured append: (index, count) or (index, count, file_id1, file_id2)
    order144     "iso" or "compat": the order of the check codewords of 144 x 144
    pads         "iso": 129, then each later pad randomised for its position, as
                 ISO/IEC 16022 writes them; "plain": 129 every one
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
    options.dmre = bool(dmre)
    options.gs1 = bool(gs1)
    options.gs_separator = bool(gs_separator)
    options.reader_init = bool(reader_init)
    if eci is not None:
        options.has_eci = 1
        options.eci = eci
    if append is not None:
        if len(append) not in (2, 4):
            raise ValueError(f"append {append!r}: (index, count) or (index, count, id1, id2)")
        options.append_index, options.append_count = append[0], append[1]
        if len(append) == 4:
            options.append_file_id1, options.append_file_id2 = append[2], append[3]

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
