# SPDX-License-Identifier: Apache-2.0
"""libecc200 and libecc200_render through ctypes: loading, the C structures
and the functions' declarations."""

import atexit
import ctypes
import ctypes.util
import os
import re
import struct
import threading
from collections import OrderedDict
from types import TracebackType
from typing import Any, Callable, Dict, List, Mapping, NoReturn, Optional, Sequence, Tuple, Type

from ._errors import EncodeError, ErrorCode, Size

Handle = Optional[int]  # an ecc200_symbol*, as ctypes gives a c_void_p's value
_NO_NAMES: Mapping[str, str] = {}


def _load_library(render: bool = False) -> ctypes.CDLL:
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
            from . import _location  # type: ignore[attr-defined]  # cmake --install, setup.py

            here = os.path.dirname(os.path.realpath(__file__))
            soname = str(_location.RENDER_SONAME if render else _location.SONAME)
            candidates.append(os.path.normpath(os.path.join(here, str(_location.LIBDIR), soname)))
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


class Error(ctypes.Structure):
    # ecc200_error: the figures are -1 where the failure has none.
    _fields_ = [("code", ctypes.c_int), ("message", ctypes.c_char * 256)] + [
        (name, ctypes.c_int)
        for name in ("needed", "needed_at_least", "capacity", "symbol_rows", "symbol_cols",
                     "asked_rows", "asked_cols", "row", "col")
    ]
    code: int
    message: bytes
    needed: int
    needed_at_least: int
    capacity: int
    symbol_rows: int
    symbol_cols: int
    asked_rows: int
    asked_cols: int

    def raise_it(self, status: int, names: Mapping[str, str] = _NO_NAMES) -> NoReturn:
        """Raises the failure; names maps a library option's name to the
        caller's keyword, put in its place where the message names the
        option: at its start, after ": " or " and " ("module 0: ..." as
        "scale 0: ...", "fg #123456 and bg #123456: ..." as "dark ... and
        light ..."), not in its prose ("pixels a module")."""
        def size(rows: int, cols: int) -> Optional[Size]:
            return None if rows < 0 else (rows, cols)

        message = self.message.decode("utf-8", "replace")
        if names:
            named = re.compile("(^|: | and )(" + "|".join(map(re.escape, names)) + ")(?=[ :])")
            message = named.sub(lambda m: m.group(1) + names[m.group(2)], message)
        raise EncodeError(status, message,
                          needed=None if self.needed < 0 else self.needed,
                          needed_at_least=bool(self.needed_at_least),
                          capacity=None if self.capacity < 0 else self.capacity,
                          symbol_size=size(self.symbol_rows, self.symbol_cols),
                          asked_size=size(self.asked_rows, self.asked_cols))


class SegmentC(ctypes.Structure):
    _fields_ = [("scheme", ctypes.c_int)] + [
        (name, ctypes.c_size_t) for name in ("begin", "end", "first_codeword", "end_codeword")
    ]
    scheme: int
    begin: int
    end: int
    first_codeword: int
    end_codeword: int


class FeaturesC(ctypes.Structure):
    _fields_ = [
        (name, ctypes.c_int)
        for name in ("gs1", "eci", "append_index", "append_count", "append_file_id1",
                     "append_file_id2", "reader_init", "macro", "eci_chosen")
    ]
    # Fields read as ctypes gives them (int); Structure's attributes are Any to mypy.


class NoteC(ctypes.Structure):
    _fields_ = [("role", ctypes.c_int), ("kind", ctypes.c_int), ("scheme", ctypes.c_int),
                ("block", ctypes.c_int), ("begin", ctypes.c_size_t), ("end", ctypes.c_size_t),
                ("meaning", ctypes.c_char_p)]
    role: int
    begin: int
    end: int
    meaning: bytes


def _declare(library: ctypes.CDLL, name: str, restype: Any, *argtypes: Any) -> None:
    function = getattr(library, name)
    function.restype = restype
    function.argtypes = list(argtypes)


_P = ctypes.POINTER
_int, _size, _void_p = ctypes.c_int, ctypes.c_size_t, ctypes.c_void_p

lib = _load_library()
_declare(lib, "ecc200_version", ctypes.c_char_p)
_declare(lib, "ecc200_options_new", _void_p)
_declare(lib, "ecc200_options_free", None, _void_p)
_declare(lib, "ecc200_options_set", _int, _void_p, ctypes.c_char_p, ctypes.c_char_p, _P(Error))
for _name in ("ecc200_encode", "ecc200_encode_text"):
    _declare(lib, _name, _int, ctypes.c_char_p, _size, _void_p, _P(_void_p), _P(Error))
for _name in ("ecc200_encode_sequence", "ecc200_encode_text_sequence"):
    _declare(lib, _name, _int, ctypes.c_char_p, _size, _void_p, _P(_P(_void_p)), _P(_size),
             _P(Error))
for _name in ("ecc200_symbol_rows", "ecc200_symbol_cols", "ecc200_symbol_eci"):
    _declare(lib, _name, _int, _void_p)
_declare(lib, "ecc200_check_size", _int, _size, _int, _void_p, _P(Error))
# Arrays read whole with one ctypes.string_at, from their address.
_declare(lib, "ecc200_symbol_modules", _void_p, _void_p)
_declare(lib, "ecc200_symbol_codewords", _void_p, _void_p, _P(_size), _P(_size))
_declare(lib, "ecc200_symbol_free", None, _void_p)
_declare(lib, "ecc200_sequence_free", None, _P(_void_p))
_declare(lib, "ecc200_symbol_data_used", _size, _void_p)
_declare(lib, "ecc200_symbol_plan", _void_p, _void_p, _P(_size))
_declare(lib, "ecc200_symbol_features", _void_p, _void_p)
_declare(lib, "ecc200_symbol_explain", _int, _void_p, _P(_P(NoteC)), _P(_size), _P(Error))
_declare(lib, "ecc200_digital_link_to_element_string", _int, ctypes.c_char_p, _size, _P(_void_p),
         _P(Error))
_declare(lib, "ecc200_element_string_to_digital_link", _int, ctypes.c_char_p, _size,
         ctypes.c_char_p, _P(_void_p), _P(Error))
_declare(lib, "ecc200_string_free", None, _void_p)
_declare(lib, "ecc200_symbol_size_at", _int, _size, _P(_int), _P(_int), _P(_int), _P(_int))

_render_lib: Optional[ctypes.CDLL] = None
# ecc200_sheet_sink: (context, bytes, size) -> 0 when taken.
SHEET_SINK = ctypes.CFUNCTYPE(_int, _void_p, _P(ctypes.c_ubyte), _size)


def renderer() -> ctypes.CDLL:
    """libecc200_render, loaded on first use (encoding alone does not need it)."""
    global _render_lib
    if _render_lib is None:
        library = _load_library(render=True)
        _declare(library, "ecc200_render_options_new", _void_p)
        _declare(library, "ecc200_render_options_free", None, _void_p)
        _declare(library, "ecc200_render_options_set", _int, _void_p, ctypes.c_char_p,
                 ctypes.c_char_p, _P(Error))
        _declare(library, "ecc200_render_modules", _int, ctypes.c_char_p, _int, _int, _void_p,
                 _P(_P(ctypes.c_ubyte)), _P(_size), _P(Error))
        _declare(library, "ecc200_render", _int, _void_p, _void_p,
                 _P(_P(ctypes.c_ubyte)), _P(_size), _P(Error))
        _declare(library, "ecc200_render_explain", _int, _void_p, _void_p,
                 _P(_P(ctypes.c_ubyte)), _P(_size), _P(Error))
        _declare(library, "ecc200_free", None, _void_p)
        _declare(library, "ecc200_sheet_options_new", _void_p)
        _declare(library, "ecc200_sheet_options_free", None, _void_p)
        _declare(library, "ecc200_sheet_options_set", _int, _void_p, ctypes.c_char_p,
                 ctypes.c_char_p, _P(Error))
        _declare(library, "ecc200_sheet_new", _int, _void_p, _void_p, SHEET_SINK, _void_p,
                 _P(_void_p), _P(Error))
        _declare(library, "ecc200_sheet_add", _int, _void_p, _void_p, ctypes.c_char_p, _size,
                 _P(Error))
        _declare(library, "ecc200_sheet_add_modules", _int, _void_p, ctypes.c_char_p, _int, _int,
                 ctypes.c_char_p, _size, _P(Error))
        _declare(library, "ecc200_sheet_finish", _int, _void_p, _P(Error))
        _declare(library, "ecc200_sheet_counts", None, _void_p, _P(_size), _P(_size))
        _declare(library, "ecc200_sheet_free", None, _void_p)
        _render_lib = library
    return _render_lib


def version() -> str:
    """The version of the loaded libecc200, "1.0.0"."""
    return bytes(lib.ecc200_version()).decode()


def symbol_sizes() -> Tuple[Tuple[int, int, int, bool], ...]:
    """The sizes the library knows, as (rows, cols, data codewords, DMRE): the
    30 of ISO/IEC 16022 in the order of its Table 7, then the 18 DMRE ones."""
    sizes: List[Tuple[int, int, int, bool]] = []
    rows, cols, data, dmre = ctypes.c_int(), ctypes.c_int(), ctypes.c_int(), ctypes.c_int()
    while lib.ecc200_symbol_size_at(len(sizes), ctypes.byref(rows), ctypes.byref(cols),
                                    ctypes.byref(data), ctypes.byref(dmre)):
        sizes.append((rows.value, cols.value, data.value, bool(dmre.value)))
    return tuple(sizes)


# Options as the library takes them: (name, value text) pairs, in order.
Settings = Tuple[Tuple[str, str], ...]


def text(value: object) -> str:
    """A Python value as the library's option text: the library reads it and
    refuses what it cannot, naming the option. True is "true", not 1, so
    that a number option refuses it."""
    if type(value) is str:
        return value  # str(value), without the call
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, float):
        text = repr(value)
        return f"{value:.12f}".rstrip("0").rstrip(".") if "e" in text else text
    return str(value)


class _Handle:
    """An options handle of the library (ecc200_options or
    ecc200_render_options), set from settings and freed with the object.
    names: the caller's keyword for a library option it names otherwise,
    for the refusals."""

    __slots__ = ("handle", "_free")

    def __init__(self, library: ctypes.CDLL, kind: str, settings: Settings,
                 names: Mapping[str, str]) -> None:
        self._free = getattr(library, f"ecc200_{kind}_free")
        set_option = getattr(library, f"ecc200_{kind}_set")
        self.handle: Handle = getattr(library, f"ecc200_{kind}_new")()
        if not self.handle:
            raise MemoryError(f"ecc200: no memory for the {kind.replace('_', ' ')}")
        for name, value in settings:
            # ctypes would cut a C string at its first NUL, and pass what is
            # left: a NUL is refused whole, as the library refuses a value.
            if "\0" in value:
                raise EncodeError(ErrorCode.INVALID_OPTION,
                                  f"{names.get(name, name)}: {value!r} holds a NUL character")
            error = Error()
            status = int(set_option(self.handle, name.encode(), value.encode("utf-8", "replace"),
                                    ctypes.byref(error)))
            if status != 0:
                error.raise_it(status, names)

    def __del__(self) -> None:
        if getattr(self, "handle", None):
            self._free(self.handle)
            self.handle = None


class _Handles:
    """The handles of the last few settings used, the least recently used
    dropped past 32: a loop's or a page's options are set once. A handle is
    shared by every call with its settings, which only read it (ecc200_c.h:
    any number of threads may read a handle once it is set); one dropped is
    freed when the last call using it lets it go, and the rest at exit."""

    LIMIT = 32

    def __init__(self, library: Callable[[], ctypes.CDLL], kind: str) -> None:
        self._library = library
        self._kind = kind
        self._handles: "OrderedDict[Settings, _Handle]" = OrderedDict()
        self._lock = threading.Lock()
        atexit.register(self.clear)

    def get(self, settings: Settings, names: Mapping[str, str]) -> _Handle:
        with self._lock:
            known = self._handles.get(settings)
            if known is not None:
                self._handles.move_to_end(settings)
                return known
        # Set by this thread alone, outside the lock; settings the library
        # refuses raise here and are not kept.
        made = _Handle(self._library(), self._kind, settings, names)
        with self._lock:
            known = self._handles.setdefault(settings, made)  # or another thread's
            self._handles.move_to_end(settings)
            while len(self._handles) > self.LIMIT:
                self._handles.popitem(last=False)
        return known

    def clear(self) -> None:
        with self._lock:
            self._handles.clear()


def settings(**values: object) -> Settings:
    """Keywords as option texts, leaving out None (the library's default)."""
    return tuple([(name, text(value)) for name, value in values.items() if value is not None])


# Settings made before, by their names, values and the values' types: the
# same options (a loop's) translated once. Only values of these types are
# kept, whose equal values of one type translate alike.
_PLAIN = frozenset({str, int, bool, type(None)})
_KNOWN: Dict[Tuple[object, ...], Settings] = {}


def settings_of(names: Tuple[str, ...], values: Tuple[object, ...]) -> Settings:
    """settings() of the keywords names=values."""
    types = tuple(map(type, values))
    key = (names, values, types)
    try:
        known = _KNOWN.get(key)
    except TypeError:  # a value that has no hash: translated, not kept
        return settings(**dict(zip(names, values)))
    if known is None:
        known = settings(**dict(zip(names, values)))
        if _PLAIN.issuperset(types):
            if len(_KNOWN) >= 64:
                _KNOWN.clear()
            _KNOWN[key] = known
    return known


_encode_handles = _Handles(lambda: lib, "options")
_render_handles = _Handles(renderer, "render_options")


def sheet_options(given: Settings, names: Mapping[str, str] = _NO_NAMES) -> _Handle:
    """A new sheet layout handle of given, for one sheet."""
    return _Handle(renderer(), "sheet_options", given, names)


def encode_options(given: Settings) -> _Handle:
    return _encode_handles.get(given, _NO_NAMES)


def render_options(given: Settings, names: Mapping[str, str] = _NO_NAMES) -> _Handle:
    """The render options handle of given; names as _Handle's."""
    return _render_handles.get(given, names)


# ecc200_segment and ecc200_features as struct reads them, in the C layout.
_SEGMENT = struct.Struct("@i4N")
_FEATURES = struct.Struct("@9i")
if (_SEGMENT.size, _FEATURES.size) != (ctypes.sizeof(SegmentC), ctypes.sizeof(FeaturesC)):
    raise ImportError("ecc200: ecc200_segment or ecc200_features is not laid out as expected")

# What a symbol of the library holds: rows, cols, modules, codewords, data
# codewords, data codewords used, the plan's segments (scheme, begin, end,
# first codeword, end codeword), the features (ecc200_features' fields).
Parts = Tuple[int, int, bytes, bytes, int, int, List[Tuple[int, ...]], Tuple[int, ...]]


def symbol_parts(handle: Handle) -> Parts:
    """The symbol's contents, each array read with one copy."""
    rows = int(lib.ecc200_symbol_rows(handle))
    cols = int(lib.ecc200_symbol_cols(handle))
    modules = ctypes.string_at(lib.ecc200_symbol_modules(handle), rows * cols)
    count, data_count = ctypes.c_size_t(), ctypes.c_size_t()
    address = lib.ecc200_symbol_codewords(handle, ctypes.byref(count), ctypes.byref(data_count))
    codewords = ctypes.string_at(address, count.value) if count.value else b""
    address = lib.ecc200_symbol_plan(handle, ctypes.byref(count))
    plan = list(_SEGMENT.iter_unpack(ctypes.string_at(address, count.value * _SEGMENT.size))
                ) if count.value else []
    features = _FEATURES.unpack(ctypes.string_at(lib.ecc200_symbol_features(handle),
                                                 _FEATURES.size))
    return (rows, cols, modules, codewords, data_count.value,
            int(lib.ecc200_symbol_data_used(handle)), plan, features)


def encode_one(data: bytes, text: bool, options: _Handle) -> Parts:
    """The symbol of data, read and freed."""
    handle = ctypes.c_void_p()
    error = Error()
    function = lib.ecc200_encode_text if text else lib.ecc200_encode
    status = int(function(data, len(data), options.handle, ctypes.byref(handle),
                          ctypes.byref(error)))
    if status != 0:
        error.raise_it(status)
    try:
        return symbol_parts(handle.value)
    finally:
        lib.ecc200_symbol_free(handle)


class Encoded:
    """The library's symbols of data (encoded once, or as a sequence), freed on exit."""

    def __init__(self, data: bytes, text: bool, options: _Handle, sequence: bool) -> None:
        error = Error()
        self.array: Optional[Any] = None
        if sequence:
            self.array = ctypes.POINTER(ctypes.c_void_p)()
            count = ctypes.c_size_t()
            function = lib.ecc200_encode_text_sequence if text else lib.ecc200_encode_sequence
            status = int(function(data, len(data), options.handle, ctypes.byref(self.array),
                                  ctypes.byref(count), ctypes.byref(error)))
            self.handles: List[Handle] = (
                [self.array[k] for k in range(count.value)] if status == 0 else [])
        else:
            handle = ctypes.c_void_p()
            function = lib.ecc200_encode_text if text else lib.ecc200_encode
            status = int(function(data, len(data), options.handle, ctypes.byref(handle),
                                  ctypes.byref(error)))
            self.handles = [handle.value] if status == 0 else []
        if status != 0:
            error.raise_it(status)

    def __enter__(self) -> Sequence[Handle]:
        return self.handles

    def __exit__(self, kind: Optional[Type[BaseException]], value: Optional[BaseException],
                 traceback: Optional[TracebackType]) -> None:
        if self.array is not None:
            lib.ecc200_sequence_free(self.array)
        else:
            for handle in self.handles:
                lib.ecc200_symbol_free(handle)


def check_size(size: int, sequence: bool, options: _Handle) -> None:
    """Refuses data of this size that no symbol (or sequence) the options allow holds."""
    error = Error()
    status = int(lib.ecc200_check_size(size, 1 if sequence else 0, options.handle,
                                       ctypes.byref(error)))
    if status != 0:
        error.raise_it(status)


def take_text(function: str, *arguments: Any) -> str:
    """Calls a library function that hands out a string: its text, the string freed."""
    data = _void_p()
    error = Error()
    status = int(getattr(lib, function)(*arguments, ctypes.byref(data), ctypes.byref(error)))
    if status != 0:
        error.raise_it(status)
    try:
        return ctypes.string_at(data).decode("ascii")
    finally:
        lib.ecc200_string_free(data)


def take_buffer(library: ctypes.CDLL, function: str, names: Mapping[str, str],
                *arguments: Any) -> bytes:
    """Calls a renderer function that hands out a buffer: its bytes, the buffer
    freed; names as Error.raise_it's."""
    data = ctypes.POINTER(ctypes.c_ubyte)()
    size = ctypes.c_size_t()
    error = Error()
    status = int(getattr(library, function)(*arguments, ctypes.byref(data), ctypes.byref(size),
                                            ctypes.byref(error)))
    if status != 0:
        error.raise_it(status, names)
    try:
        return ctypes.string_at(data, size.value)
    finally:
        library.ecc200_free(data)
