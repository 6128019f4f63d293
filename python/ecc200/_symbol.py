# SPDX-License-Identifier: Apache-2.0
"""The symbol: its modules and codewords, how its data were written, and its drawings."""

import base64
import ctypes
import io
import operator
import os
import sys
from typing import (IO, TYPE_CHECKING, Any, Dict, Iterator, List, NamedTuple, Optional,
                    Sequence, TextIO, Tuple, Union)

from . import _native
from ._files import EXTENSIONS, MIME, kind_of, write_file

if TYPE_CHECKING:
    import numpy
    import numpy.typing
    from PIL import Image

SCHEMES = ("auto", "ascii", "c40", "text", "x12", "edifact", "base256")
FORMATS = ("png", "svg", "pdf", "eps", "pbm", "text", "matrix")  # ecc200_format's order
_ROLES = ("data", "pad", "check")

Colour = Optional[str]
# What save() writes to: a path, or a binary file object.
Target = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]", IO[bytes]]
# What Symbol keeps of the data, to explain them: data, as text, the
# options, as a sequence, the symbol's place in it.
Source = Tuple[bytes, bool, _native.Settings, bool, int]


class Matrix(Tuple[Tuple[int, ...], ...]):
    """The modules as a tuple of row tuples (1 dark). Called, it gives the
    tool's --format matrix text."""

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

    index: int  # type: ignore[assignment]  # the field, not tuple.index
    value: int
    role: str
    meaning: str
    begin: Optional[int]
    end: Optional[int]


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
    text(), terminal(), render(kind), save(target), svg_inline(), data_uri(kind),
    explain_picture()."""

    __slots__ = ("rows", "cols", "modules", "codewords", "_data_count", "eci", "data_used",
                 "_plan", "_features", "_source")
    rows: int
    cols: int
    modules: bytes
    codewords: bytes
    _data_count: int
    eci: Optional[int]
    data_used: int
    # As the library gave them (ecc200_segment's and ecc200_features' fields)
    # until first read, then as plan and features give them.
    _plan: Union[Tuple[Segment, ...], List[Tuple[int, ...]]]
    _features: Union[Features, Tuple[int, ...]]
    _source: Optional[Source]

    def __init__(self, rows: int, cols: int, modules: bytes, codewords: bytes,
                 data_codewords: int, eci: Optional[int] = None, *,
                 data_used: Optional[int] = None, plan: Tuple[Segment, ...] = (),
                 features: Optional[Features] = None, _source: Optional[Source] = None) -> None:
        if features is None:
            features = Features(False, eci, None, False, None, False)
        values = (("rows", rows), ("cols", cols), ("modules", bytes(modules)),
                  ("codewords", bytes(codewords)), ("_data_count", data_codewords), ("eci", eci),
                  ("data_used", data_codewords if data_used is None else data_used),
                  ("_plan", tuple(Segment(*p) for p in plan)), ("_features", Features(*features)),
                  ("_source", _source))
        for name, value in values:
            object.__setattr__(self, name, value)
        if len(self.modules) != rows * cols:
            raise ValueError(f"modules: {len(self.modules)} bytes for {rows}x{cols}")

    @classmethod
    def _made(cls, *values: object) -> "Symbol":
        """A Symbol of the library's parts, in the order of __slots__, taken as
        they are: encode() has them of the right types already, and the plan
        and features as the library's fields, read into Segment and Features
        when first asked for."""
        symbol = object.__new__(cls)
        for setter, value in zip(_SETTERS, values):
            setter(symbol, value)
        return symbol

    def __setattr__(self, name: str, value: object) -> None:
        raise AttributeError(f"ecc200.Symbol is immutable: cannot set {name}")

    def __delattr__(self, name: str) -> None:
        raise AttributeError(f"ecc200.Symbol is immutable: cannot delete {name}")

    def _key(self) -> Tuple[object, ...]:
        return (self.rows, self.cols, self.modules, self.codewords, self._data_count, self.eci,
                self.data_used, self.plan, self.features._replace(eci_chosen=False))

    def __eq__(self, other: object) -> bool:
        if not isinstance(other, Symbol):
            return NotImplemented
        return self._key() == other._key()

    def __hash__(self) -> int:
        return hash(self._key())

    def __repr__(self) -> str:
        eci = "" if self.eci is None else f", eci={self.eci}"
        return (f"<ecc200.Symbol {self.rows}x{self.cols}, {self._data_count} data + "
                f"{len(self.codewords) - self._data_count} check codewords{eci}>")

    def __reduce__(self) -> Tuple[Any, Tuple[object, ...]]:
        return (_symbol_of, (self.rows, self.cols, self.modules, self.codewords, self._data_count,
                             self.eci, self.data_used, self.plan, self.features, self._source))

    def explain(self) -> Tuple[Note, ...]:
        """What every codeword stands for, one Note a codeword in the order of
        codewords: the data encoded once more by the library, which explains
        them. ValueError for a Symbol made from its modules alone."""
        if self._source is None:
            raise ValueError("this symbol was not made by encode() or encode_sequence(): "
                             "nothing to explain")
        data, text, given, sequence, index = self._source
        notes = ctypes.POINTER(_native.NoteC)()
        count = ctypes.c_size_t()
        error = _native.Error()
        with _native.Encoded(data, text, _native.encode_options(given), sequence) as handles:
            status = int(_native.lib.ecc200_symbol_explain(
                handles[index], ctypes.byref(notes), ctypes.byref(count), ctypes.byref(error)))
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
    def plan(self) -> Tuple[Segment, ...]:
        """The runs of schemes over the input bytes, in input order."""
        plan = self._plan
        if isinstance(plan, list):  # the library's fields; threads that race set equal values
            plan = tuple([Segment(SCHEMES[p[0]], *p[1:]) for p in plan])
            object.__setattr__(self, "_plan", plan)
        return plan

    @property
    def features(self) -> Features:
        """What the symbol carries besides its data."""
        f = self._features
        if isinstance(f, Features):
            return f
        gs1, eci, index, count, id1, id2, reader_init, macro, eci_chosen = f
        features = Features(bool(gs1), None if eci < 0 else eci,
                            (index, count, id1, id2) if count else None,
                            bool(reader_init), macro or None, bool(eci_chosen))
        object.__setattr__(self, "_features", features)
        return features

    @property
    def data_codewords(self) -> bytes:
        """The data codewords, pads included."""
        return self.codewords[:self._data_count]

    @property
    def check_codewords(self) -> bytes:
        """The Reed-Solomon check codewords, interleaved as the symbol holds them."""
        return self.codewords[self._data_count:]

    @property
    def matrix(self) -> Matrix:
        """The modules as a tuple of row tuples, 1 dark, top row first; called,
        the rows as lines of 0 and 1."""
        c = self.cols
        return Matrix(tuple(self.modules[r * c:(r + 1) * c]) for r in range(self.rows))

    def __iter__(self) -> Iterator[Tuple[int, ...]]:
        return iter(self.matrix)

    def __len__(self) -> int:
        return self.rows

    def dark(self, row: int, col: int) -> bool:
        """Whether the module at (row, col) is dark; IndexError outside the symbol."""
        if isinstance(row, bool) or isinstance(col, bool):
            raise TypeError("row, col: whole numbers, not bool")
        row, col = operator.index(row), operator.index(col)
        if not (0 <= row < self.rows and 0 <= col < self.cols):
            raise IndexError(f"module ({row}, {col}) outside the {self.rows}x{self.cols} symbol: "
                             f"rows 0 to {self.rows - 1}, columns 0 to {self.cols - 1}")
        return self.modules[row * self.cols + col] == 1

    def render(self, kind: str = "png", *, scale: Optional[int] = None,
               xdim: Union[float, str, None] = None, dpi: Optional[int] = None,
               border: Optional[int] = None, dark: Colour = "#000000", light: Colour = "#ffffff",
               reverse: bool = False, rotate: int = 0, dots: Optional[float] = None,
               ansi: bool = False, inline: bool = False, xdim_round: Optional[str] = None,
               cmyk: bool = False, hri: Union[bool, str, None] = None,
               caption: Union[str, Sequence[str], None] = None,
               font_size: Union[float, str, None] = None, label: Optional[str] = None,
               label_margin: Union[float, str, None] = None, font: Optional[str] = None,
               profile: Optional[str] = None) -> bytes:
        """The symbol drawn by libecc200_render, as bytes.

        kind     "png", "svg", "pdf", "eps", "pbm", "text" or "matrix"
        scale    pixels (printer dots) a module, 1 to 1000 (default 8)
        xdim     the X-dimension, in mm (0.4) or a length ("0.4mm", "0.02in", "15mil"),
                 0.001 to 100 mm: PNG and PBM round it to whole dots at `dpi` (300 by
                 default), SVG, PDF and EPS draw it exactly
        dpi      resolution in dots per inch, 1 to 100000
        border   the quiet zone: light modules around the symbol, 0 to 100 (default 2)
        dark     colour of dark modules, "#rrggbb" or "#rrggbbaa"
        light    colour of light modules and the quiet zone, likewise, or
                 "transparent" (None too)
        reverse  light on dark
        rotate   0, 90, 180 or 270 degrees clockwise
        dots     round modules of that diameter in modules, 0.001 to 1
        ansi     text: each line in the colours dark and light, as ANSI escapes
        inline   SVG without the XML declaration, to put inside HTML
        xdim_round  how a module becomes whole dots: "nearest" (default), "up"
                 (never below xdim) or "down" (never above it)
        cmyk     PDF and EPS in CMYK: dark 100 % K, light 0 % (black on white only)
        hri      the data human-readable: True or "below", "above", "right" (GS1
                 data as "(01) 09506000134352", lines broken between elements)
        caption  a line of text before it, or several lines
        font_size  points (8) or a length ("3mm"); default from the X-dimension
        label    a label of this size, "40x20mm": the symbol and its text centred
                 in it, or OptionError naming the size they need
        label_margin  the margin inside the label, in mm or a length (1.5)
        font     a TrueType or OpenType file to set the text in (default OCR-B, built in)
        profile  a GS1 application's X-dimensions ("healthcare", ...; as encode()'s):
                 xdim outside its range refused, its target without xdim, whole dots
                 kept inside the range

        The library reads the options: OptionError (a ValueError) names one it refuses."""
        given = _native.settings_of(_RENDER_NAMES, (
            kind, scale, xdim, dpi, border, "transparent" if dark is None else dark,
            "transparent" if light is None else light, reverse, rotate, dots, ansi, inline,
            xdim_round, cmyk, hri if hri is not False else None, font_size, label,
            label_margin, font, profile))
        if caption is not None:
            lines = (caption,) if isinstance(caption, str) else tuple(caption)
            given += tuple(("caption", _native.text(line)) for line in lines if line != "")
        options = _native.render_options(given, _KEYWORDS)
        if hri not in (None, False) and self._source is not None:
            # The library's symbol of the same data, which knows them.
            data, text, encoding, sequence, index = self._source
            with _native.Encoded(data, text, _native.encode_options(encoding), sequence) as handles:
                return _native.take_buffer(_native.renderer(), "ecc200_render", _KEYWORDS,
                                           handles[index], options.handle)
        return _native.take_buffer(_native.renderer(), "ecc200_render_modules", _KEYWORDS,
                                   self.modules, self.rows, self.cols, options.handle)

    def explain_picture(self, kind: str = "svg", **options: Any) -> bytes:
        """The picture that explains every codeword (as the tool's --explain):
        its modules outlined, numbered and coloured by role, with a legend.
        kind "svg", or "png" where the renderer has cairo (RenderError where it
        has not, as in the wheel); options as render(), scale at least 12 and
        border at least 1. ValueError for a Symbol made from its modules alone."""
        if self._source is None:
            raise ValueError("this symbol was not made by encode() or encode_sequence(): "
                             "nothing to explain")
        data, text, given, sequence, index = self._source
        names = {_LIBRARY_NAMES[name]: name for name in options if name in _LIBRARY_NAMES}
        drawing = _native.render_options(_drawing(kind, options), names)
        with _native.Encoded(data, text, _native.encode_options(given), sequence) as handles:
            return _native.take_buffer(_native.renderer(), "ecc200_render_explain", names,
                                       handles[index], drawing.handle)

    def svg(self, **options: Any) -> str:
        """SVG text; options as render()."""
        return self.render("svg", **options).decode()

    def png(self, **options: Any) -> bytes:
        """PNG bytes; options as render()."""
        return self.render("png", **options)

    def pdf(self, **options: Any) -> bytes:
        """A one-page PDF; options as render()."""
        return self.render("pdf", **options)

    def eps(self, **options: Any) -> bytes:
        """Encapsulated PostScript; options as render()."""
        return self.render("eps", **options)

    def pbm(self, **options: Any) -> bytes:
        """A binary PBM image; options as render()."""
        return self.render("pbm", **options)

    def text(self, **options: Any) -> str:
        """Unicode half blocks, two module rows a line; options as render()."""
        return self.render("text", **options).decode()

    def terminal(self, out: Optional[TextIO] = None, *, border: int = 2, **options: Any) -> None:
        """Writes the symbol to a terminal (out, by default sys.stdout) in half
        blocks, each line in the colours dark and light as ANSI escapes; plain
        half blocks when the environment sets NO_COLOR (https://no-color.org).
        Options as render()."""
        plain = bool(os.environ.get("NO_COLOR"))
        text = self.text(border=border, ansi=not plain, **options)
        (sys.stdout if out is None else out).write(text)

    def svg_inline(self, **options: Any) -> str:
        """The SVG without its XML declaration, to put inside HTML."""
        return self.render("svg", inline=True, **options).decode()

    def data_uri(self, kind: str = "png", **options: Any) -> str:
        """A data: URI of the drawing (png, svg, pdf, eps, pbm), for HTML or CSS."""
        mime = MIME.get(kind)
        if mime is None:
            raise ValueError(f"kind {kind!r}: one of {', '.join(MIME)}")
        return f"data:{mime};base64," + base64.b64encode(self.render(kind, **options)).decode()

    def _repr_svg_(self) -> str:
        return self.svg_inline()

    def _repr_png_(self) -> bytes:
        return self.png()

    def to_numpy(self) -> "numpy.typing.NDArray[numpy.uint8]":
        """A numpy uint8 array of rows x cols, 1 dark (numpy must be installed)."""
        import numpy

        array = numpy.frombuffer(self.modules, dtype=numpy.uint8)
        return array.reshape(self.rows, self.cols).copy()

    def __array__(self, dtype: Any = None, copy: Optional[bool] = None) -> "numpy.typing.NDArray[Any]":
        array = self.to_numpy()
        return array if dtype is None else array.astype(dtype)

    def to_pil(self, mode: str = "1", scale: int = 1, border: int = 0) -> "Image.Image":
        """A Pillow image, mode "1" or "L", black modules on white, `scale` pixels a
        module (1 to 1000) and `border` light modules around (0 to 100)."""
        from PIL import Image

        if mode not in ("1", "L"):
            raise ValueError(f"mode {mode!r}: '1' or 'L'")
        pbm = self.render("pbm", scale=scale, border=border)
        image = Image.open(io.BytesIO(pbm))
        image.load()
        return image.convert(mode)

    def save(self, target: Target, kind: Optional[str] = None, **options: Any) -> None:
        """Writes the drawing to target: a path (str or os.PathLike), or a binary file
        object. kind is png, svg, pdf, eps, pbm or text, by default from the path's
        extension; options as render(). A path is replaced whole or left as it was,
        as the tool replaces its files: a symbolic link is followed (the file it
        leads to is replaced, the link stays), a replaced file keeps its mode, a
        new one gets 0666 less the umask, and a device or a pipe is written in
        place. A failure names the path."""
        if not isinstance(target, (str, bytes, os.PathLike)):
            if not hasattr(target, "write"):
                raise TypeError(f"target: a path or a binary file object, not {type(target).__name__}")
            if kind is None:
                name = getattr(target, "name", None)
                kind = kind_of(name) if isinstance(name, str) else None
                if kind is None:
                    raise ValueError("kind: give it for a file object (png, svg, pdf, eps, pbm, text)")
            target.write(self.render(kind, **options))
            return
        path = os.fspath(target)
        if isinstance(path, bytes):
            path = os.fsdecode(path)
        if kind is None:
            kind = kind_of(path)
            if kind is None:
                raise ValueError(f"{path}: the extension is none of {', '.join(EXTENSIONS)}; give kind")
        write_file(path, self.render(kind, **options))


# segno's names for the renderer's options, where the library's differ.
_LIBRARY_NAMES = {"scale": "module", "border": "quiet", "dark": "fg", "light": "bg"}
_KEYWORDS = {library: keyword for keyword, library in _LIBRARY_NAMES.items()}
# render()'s options as the library's, in the order _drawing gives them.
_RENDER_NAMES = ("format", "module", "xdim", "dpi", "quiet", "fg", "bg", "reverse", "rotate",
                 "dots", "ansi", "inline", "xdim_round", "cmyk", "hri", "font_size", "label",
                 "label_margin", "font", "profile")


def _drawing(kind: str, options: Dict[str, Any]) -> _native.Settings:
    """Drawing keywords as the renderer's options; None is the library's
    default, but for the colours, where it is transparent."""
    given: Dict[str, Any] = {"format": kind}
    for name, value in options.items():
        if name in ("dark", "light") and value is None:
            value = "transparent"
        given[_LIBRARY_NAMES.get(name, name)] = value
    return _native.settings(**given)


def _symbol_of(rows: int, cols: int, modules: bytes, codewords: bytes, data_count: int,
               eci: Optional[int], data_used: int, plan: Tuple[Segment, ...], features: Features,
               source: Optional[Source]) -> Symbol:
    return Symbol(rows, cols, modules, codewords, data_count, eci, data_used=data_used,
                  plan=plan, features=features, _source=source)


_SETTERS = tuple(getattr(Symbol, name).__set__ for name in Symbol.__slots__)

for _class in (Segment, Features, Note, Symbol):
    _class.__module__ = "ecc200"
