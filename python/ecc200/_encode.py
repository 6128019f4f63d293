# SPDX-License-Identifier: Apache-2.0
"""encode() and encode_sequence(): the options to the library, its symbols to Symbol."""

from typing import Optional, Tuple, Union

from . import _native
from ._symbol import Source, Symbol

SHAPES = ("square", "rectangle", "any")
# encode()'s options in the order the library is given them.
_ENCODE_NAMES = ("scheme", "shape", "size", "eci", "dmre", "pads", "order144", "append", "file_id",
                 "gs1", "gs_separator", "reader_init", "profile", "digital_link")

Data = Union[str, bytes, bytearray, memoryview]
SizeArgument = Union[Tuple[int, int], str, None]


def encode(data: Data, *, scheme: str = "auto", shape: str = "square",
           size: SizeArgument = None, gs1: bool = False, eci: Optional[int] = None,
           reader_init: bool = False, append: Optional[Tuple[int, ...]] = None,
           dmre: bool = False, pads: str = "iso", order144: str = "iso",
           gs_separator: bool = False, profile: Optional[str] = None,
           digital_link: bool = False) -> Symbol:
    """Encodes data into the smallest symbol the options allow.

    data         str: text, written in ISO/IEC 8859-1 without an ECI when every character
                 is in it, else as UTF-8 under ECI 26, or converted to the character set
                 of eci (3-18 ISO/IEC 8859, 20 Shift JIS, 21-24 Windows-125x, 25-26 and
                 33-35 UTF-16/8/32, 27 US-ASCII, 28 Big5, 29 GB 2312, 30 EUC-KR, 31 GBK,
                 32 GB 18030); CharsetError names a character the set lacks.
                 bytes-like: the bytes as they are, eci only marks them.

    scheme       "auto" (every scheme mixed for the smallest symbol), "ascii", "c40",
                 "text", "x12", "edifact" or "base256"
    shape        "square" (default), "rectangle" or "any" (the smallest area)
    size         a forced size, (rows, cols) or "ROWSxCOLS", rows and cols 8 to 144:
                 (16, 48), "144x144"; SizeError when no symbol has that size
    gs1          True: data are a GS1 element string, "(01)09521234543213(17)251231";
                 gs_separator=True writes GS between fields instead of FNC1
    digital_link True: data are a GS1 Digital Link URI,
                 "https://id.gs1.org/01/09506000134352/10/ABC123", checked as
                 digital_link_to_element_string() checks it and written as plain data
                 (no FNC1 first, as GS1 has it); not with gs1
    eci          Extended Channel Interpretation, 0 to 999999 (26: UTF-8); None: chosen
                 for text, none for bytes
    reader_init  True: reader programming
    append       structured append: (index, count) or (index, count, file_id1, file_id2),
                 index 1 to count, count 2 to 16, file ids 1 to 254
    dmre         True: rectangles may be DMRE sizes (ISO/IEC 21471)
    pads         "iso": 129, then each later pad randomised for its position, as
                 ISO/IEC 16022 writes them; "plain": 129 every one
    order144     "iso" or "compat": the order of the check codewords of 144 x 144
    profile      a GS1 application ("retail-pos", "healthcare", "dpm",
                 "healthcare-distribution", "healthcare-retail"; the tool's --profile
                 list): the data must be GS1 (gs1=True) with the AIs it needs,
                 OptionError otherwise. Give it to render() too for its X-dimensions.

    Raises CapacityError (the data fit no symbol allowed), SizeError, Gs1Error,
    CharsetError, OptionError (an option the library refuses, its message naming
    the option): all EncodeError, a ValueError.
    """
    file_id = None
    if isinstance(append, (tuple, list)) and len(append) == 4:
        append, file_id = append[:2], append[2:]
    given = _native.settings_of(_ENCODE_NAMES, (
        scheme, shape, _joined(size, "x") or "auto", "none" if eci is None else eci, dmre, pads,
        order144, _joined(append, "/"), _joined(file_id, ","), gs1, gs_separator, reader_init,
        profile, digital_link))
    return _encode(data, False, given)[0]


def encode_sequence(data: Data, *, scheme: str = "auto", shape: str = "square",
                    size: SizeArgument = None, eci: Optional[int] = None,
                    file_id: Optional[Tuple[int, int]] = None, dmre: bool = False,
                    pads: str = "iso", order144: str = "iso") -> Tuple[Symbol, ...]:
    """Spreads data over the fewest symbols of a structured-append sequence,
    at most 16, each symbol the smallest the options allow that holds its
    part; data that fit one symbol give that one, without a sequence header.

    data         str: text, converted as encode() converts it, every symbol
                 starting with the ECI; bytes-like: the bytes as they are
    scheme       "auto" (every scheme mixed for the smallest symbols), "ascii", "c40",
                 "text", "x12", "edifact" or "base256"
    shape        "square" (default), "rectangle" or "any" (the smallest area)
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
    hold the data, and SizeError, CharsetError, OptionError as encode() does.
    """
    given = _native.settings_of(_ENCODE_NAMES[:7] + ("file_id",), (
        scheme, shape, _joined(size, "x") or "auto", "none" if eci is None else eci, dmre, pads,
        order144, _joined(file_id, ",")))
    return _encode(data, True, given)


def digital_link_to_element_string(uri: str) -> str:
    """The GS1 element string of a GS1 Digital Link URI, in brackets:
    "https://id.gs1.org/01/09506000134352/10/ABC123?17=261231" gives
    "(01)09506000134352(10)ABC123(17)261231" ([ ] when a datum holds a round
    bracket). Any domain and path may come before the primary key; query
    parameters that are not AIs are passed over. Raises Gs1Error naming the
    AI ("GS1 AI (01): check digit is 9, expected 8") or the URI's fault."""
    data = _ascii("uri", uri)
    return _native.take_text("ecc200_digital_link_to_element_string", data, len(data))


def element_string_to_digital_link(element_string: str, domain: str = "https://id.gs1.org") -> str:
    """The GS1 Digital Link URI of a GS1 element string under domain (http://
    or https://, a host, maybe a path): the primary key and its qualifiers in
    the path, the other AIs in the query, values percent-encoded. Raises
    Gs1Error as digital_link_to_element_string() does, OptionError for a bad
    domain."""
    data = _ascii("element_string", element_string)
    return _native.take_text("ecc200_element_string_to_digital_link", data, len(data),
                             _ascii("domain", domain))


def _ascii(name: str, value: object) -> bytes:
    """A str as the bytes the library reads (UTF-8; it refuses what is not ASCII)."""
    if not isinstance(value, str):
        raise TypeError(f"{name}: str, not {type(value).__name__}")
    if "\0" in value:
        raise ValueError(f"{name}: a string with a NUL character")
    return value.encode("utf-8", "surrogatepass")


def _joined(value: object, separator: str) -> object:
    """A tuple as the library writes it: (2, 3) as "2/3" (append), "17,42"
    (file_id), "16x48" (size); None and anything else as they are."""
    if isinstance(value, (tuple, list)):
        return separator.join(_native.text(v) for v in value)
    return value


def _encode(data: Data, sequence: bool, given: _native.Settings) -> Tuple[Symbol, ...]:
    text = isinstance(data, str)
    if not text and not isinstance(data, (bytes, bytearray, memoryview)):
        raise TypeError(f"data: bytes or str, not {type(data).__name__}")
    # Data that no symbol (or sequence) holds are refused from their size,
    # characters or bytes, before they are converted or copied.
    size = len(data) if isinstance(data, str) else memoryview(data).nbytes
    options = _native.encode_options(given)
    _native.check_size(size, sequence, options)
    raw = (data.encode("utf-8", "surrogatepass") if isinstance(data, str)
           else data if type(data) is bytes else bytes(data))
    if not sequence:
        return (_symbol_from(_native.encode_one(raw, text, options), (raw, text, given, False, 0)),)
    with _native.Encoded(raw, text, options, sequence) as handles:
        return tuple(_symbol_from(_native.symbol_parts(handle), (raw, text, given, sequence, k))
                     for k, handle in enumerate(handles))


def _symbol_from(parts: _native.Parts, source: Source) -> Symbol:
    rows, cols, modules, codewords, data_count, data_used, plan, features = parts
    eci = None if features[1] < 0 else features[1]
    return Symbol._made(rows, cols, modules, codewords, data_count, eci, data_used, plan,
                        features, source)
