# SPDX-License-Identifier: Apache-2.0
"""Sheets of labels: symbols N-up on A4, Letter or a stock, or one a page
for a roll, streamed into one PDF file by libecc200_render."""

import ctypes
import os
from types import TracebackType
from typing import Any, Optional, Tuple, Type, Union

from . import _native
from ._files import StagedFile
from ._symbol import _KEYWORDS, Symbol, _drawing

Length = Union[str, float, None]


class Sheet:
    """A PDF file of labels, written as its pages fill and put in place
    whole when the `with` block ends without an exception (the old file, if
    any, left as it was otherwise):

        with ecc200.Sheet("labels.pdf", sheet="L7160", xdim=0.5) as sheet:
            for line in lines:
                sheet.add(ecc200.encode(line), line)

    sheet       "a4", "letter", "roll" (one label a page, the page the
                label's size), a stock ("L7160", "L7163", "L7651", "5160",
                "5163") or the page's size "WxH" ("210x297mm")
    label       the label's (cell's) size "WxH" ("40x20mm", "2.625x1in")
    rows, cols  labels down and across a page (default: as many as fit)
    margin      one length ("10mm", or a number of mm) or "LEFTxTOP"
    gap         one length or "ACROSSxDOWN"
    crop_marks  thin lines outside each label's corners
    The other keywords draw the symbols, as Symbol.render's (scale, xdim,
    dpi, border, dark, light, reverse, rotate, dots, cmyk). OptionError (a
    ValueError) names an option refused, or a symbol larger than its label."""

    def __init__(self, path: Union[str, "os.PathLike[str]"], *, sheet: Optional[str] = None, label: Optional[str] = None,
                 rows: Optional[int] = None, cols: Optional[int] = None, margin: Length = None,
                 gap: Length = None, crop_marks: bool = False, **drawing: Any) -> None:
        self._path = os.fspath(path)
        self._layout = _native.sheet_options(_native.settings(
            sheet=sheet, label=label, rows=rows, cols=cols, margin=margin, gap=gap,
            crop_marks=crop_marks))
        self._drawing = _native.render_options(_drawing("pdf", drawing), _KEYWORDS)
        self._file: Optional[StagedFile] = None
        self._handle = ctypes.c_void_p()
        self._failure: Optional[BaseException] = None
        self._sink = _native.SHEET_SINK(self._write)
        self._final = (0, 0)  # the counts, once the sheet is freed

    def _write(self, _context: Any, data: Any, size: int) -> int:
        try:
            assert self._file is not None
            self._file.file.write(ctypes.string_at(data, size))
            return 0
        except BaseException as e:  # the library's call fails; raised again after it
            self._failure = e
            return 1

    def _check(self, status: int, error: _native.Error) -> None:
        if self._failure is not None:
            failure, self._failure = self._failure, None
            raise failure
        if status != 0:
            error.raise_it(status, _KEYWORDS)

    def __enter__(self) -> "Sheet":
        self._file = StagedFile(self._path)
        error = _native.Error()
        try:
            self._check(int(_native.renderer().ecc200_sheet_new(
                self._drawing.handle, self._layout.handle, self._sink, None,
                ctypes.byref(self._handle), ctypes.byref(error))), error)
        except BaseException:
            self._file.discard()
            raise
        return self

    def add(self, symbol: Symbol, data: Union[bytes, str, None] = None) -> None:
        """The symbol centred in the next label, with its text when the
        drawing asks for it (hri, caption); data are what it holds, str as
        UTF-8 (by default what encode() was given)."""
        if not self._handle:
            raise ValueError("Sheet.add outside its with block")
        raw = data.encode() if isinstance(data, str) else (data or b"")
        error = _native.Error()
        source = symbol._source
        if source is not None:
            # The library's symbol of the same data, which knows them (and
            # whether they are GS1) for the label's text.
            encoded, text, given, sequence, index = source
            with _native.Encoded(encoded, text, _native.encode_options(given), sequence) as handles:
                self._check(int(_native.renderer().ecc200_sheet_add(
                    self._handle, handles[index], raw or None, len(raw), ctypes.byref(error))),
                    error)
            return
        self._check(int(_native.renderer().ecc200_sheet_add_modules(
            self._handle, symbol.modules, symbol.rows, symbol.cols, raw, len(raw),
            ctypes.byref(error))), error)

    @property
    def labels(self) -> int:
        """The labels added so far."""
        return self._counts()[0]

    @property
    def pages(self) -> int:
        """The pages written so far (all of them after the with block)."""
        return self._counts()[1]

    def _counts(self) -> Tuple[int, int]:
        if not self._handle:
            return self._final
        labels, pages = ctypes.c_size_t(), ctypes.c_size_t()
        _native.renderer().ecc200_sheet_counts(self._handle, ctypes.byref(labels),
                                               ctypes.byref(pages))
        return labels.value, pages.value

    def __exit__(self, kind: Optional[Type[BaseException]], value: Optional[BaseException],
                 traceback: Optional[TracebackType]) -> None:
        assert self._file is not None
        library = _native.renderer()
        try:
            if kind is None:
                error = _native.Error()
                self._check(int(library.ecc200_sheet_finish(self._handle, ctypes.byref(error))),
                            error)
                self._file.commit()
            else:
                self._file.discard()
        except BaseException:
            self._file.discard()
            raise
        finally:
            self._final = self._counts()
            library.ecc200_sheet_free(self._handle)
            self._handle = ctypes.c_void_p()
