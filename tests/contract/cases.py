# SPDX-License-Identifier: Apache-2.0
"""The table of cases (cases.txt) read, and turned into the plain stream the
runners read: one case a line, tab-separated,

    NAME  INPUT  PIECES  ENCODE  RENDER

PIECES: `HEX*N` separated by spaces, the bytes of a piece (text: UTF-8, a
lone surrogate as its three bytes, a \\%HH byte as it is) and how many times
it repeats; ENCODE and RENDER: `name:T=HEX` separated by spaces, or `-`,
T the value's type as Python and JavaScript write it (b boolean, i integer,
f number, l list of integers, s string) and HEX the value's text.

Each runner prints one line a case:

    NAME  ok     SYMBOL[ SYMBOL...]  RENDER
    NAME  error  CODE  [needed=N at_least=0|1 capacity=N symbol=RxC asked=RxC]
    NAME  n/a    WHY

SYMBOL: `RxC:HEX:ECI:APPEND`, HEX the modules row after row, 1 dark, most
significant bit first, packed four to a digit; ECI -1 for none; APPEND
`I/N/A,B` or `-`. RENDER: the drawing's bytes in hex, or `-`.
"""

import re

INPUTS = ("text", "bytes", "text-seq", "bytes-seq")
CODES = ("capacity", "size_choice", "range_check", "integer_overflow", "not_monic",
         "kernel_unsupported", "invalid_option", "gs1", "charset", "render_failed",
         "argument", "out_of_memory", "internal")
EXPECT_OK = ("size", "symbols", "eci", "file_id", "same_render")
EXPECT_ERROR = ("needed", "at_least", "capacity", "symbol", "asked")


class TableError(Exception):
    pass


class Case:
    def __init__(self, line_no, name, input_kind, pieces, encode, render, expect):
        self.line_no = line_no
        self.name = name
        self.input = input_kind
        self.pieces = pieces    # [(bytes, count)]
        self.encode = encode    # [(name, type, text)]
        self.render = render
        self.expect = expect    # {"status": "ok" | code, figures...}

    def data_length(self):
        return sum(len(b) * n for b, n in self.pieces)

    def data(self):
        return b"".join(b * n for b, n in self.pieces)

    def stream_line(self):
        pieces = " ".join(f"{b.hex()}*{n}" for b, n in self.pieces)

        def options(items):
            return " ".join(f"{k}:{t}={v.encode().hex()}" for k, t, v in items) or "-"
        return "\t".join((self.name, self.input, pieces, options(self.encode),
                          options(self.render)))


def _unescape(body, text, where):
    """The bytes of a quoted piece's inside."""
    out = bytearray()
    i = 0
    while i < len(body):
        c = body[i]
        if c != "\\":
            out += c.encode()
            i += 1
            continue
        nxt = body[i + 1:i + 2]
        simple = {"\\": b"\\", "'": b"'", "n": b"\n", "r": b"\r", "t": b"\t"}
        if nxt in simple:
            out += simple[nxt]
            i += 2
        elif nxt == "x" and re.fullmatch(r"[0-9a-fA-F]{2}", body[i + 2:i + 4]):
            value = int(body[i + 2:i + 4], 16)
            out += chr(value).encode() if text else bytes([value])
            i += 4
        elif nxt == "%" and re.fullmatch(r"[0-9a-fA-F]{2}", body[i + 2:i + 4]):
            out.append(int(body[i + 2:i + 4], 16))
            i += 4
        elif nxt == "u" and (m := re.match(r"\{([0-9a-fA-F]{1,6})\}", body[i + 2:])):
            out += chr(int(m.group(1), 16)).encode("utf-8", "surrogatepass")
            i += 2 + len(m.group(0))
        else:
            raise TableError(f"{where}: bad escape at {body[i:i + 6]!r}")
    return bytes(out)


def _pieces(field, text, where):
    pieces = []
    rest = field.strip()
    piece = re.compile(r"'((?:[^'\\]|\\.)*)'(?:\*(\d+))?\s*")
    while rest:
        m = piece.match(rest)
        if not m:
            raise TableError(f"{where}: data must be 'quoted' pieces, not {rest!r}")
        pieces.append((_unescape(m.group(1), text, where), int(m.group(2) or 1)))
        rest = rest[m.end():]
    return pieces


def _options(field, where):
    field = field.strip()
    if field == "-":
        return []
    items = []
    token = re.compile(r"([A-Za-z0-9_]+)=('(?:[^'\\]|\\.)*'|\S*)\s*")
    rest = field
    while rest:
        m = token.match(rest)
        if not m:
            raise TableError(f"{where}: options are name=value, not {rest!r}")
        name, value = m.group(1), m.group(2)
        if value.startswith("'"):
            kind, value = "s", value[1:-1].replace("\\'", "'").replace("\\\\", "\\")
        elif value in ("true", "false"):
            kind = "b"
        elif re.fullmatch(r"-?\d+", value):
            kind = "i"
        elif re.fullmatch(r"-?\d+\.\d+", value):
            kind = "f"
        elif re.fullmatch(r"\d+(,\d+)+", value):
            kind = "l"
        else:
            kind = "s"
        items.append((name, kind, value))
        rest = rest[m.end():]
    return items


def _expect(field, where):
    words = field.split()
    if not words:
        raise TableError(f"{where}: no expected outcome")
    status = words[0]
    if status != "ok" and status not in CODES:
        raise TableError(f"{where}: {status!r} is neither ok nor an error code")
    allowed = EXPECT_OK if status == "ok" else EXPECT_ERROR
    expect = {"status": status}
    for word in words[1:]:
        key, _, value = word.partition("=")
        if key not in allowed or not value:
            raise TableError(f"{where}: {word!r} is not one of {', '.join(allowed)} (=value)")
        expect[key] = value
    return expect


def read_table(path):
    cases = []
    names = set()
    with open(path, encoding="utf-8") as f:
        for line_no, line in enumerate(f, 1):
            if not line.strip() or line.lstrip().startswith("#"):
                continue
            where = f"{path}:{line_no}"
            fields = line.rstrip("\n").split("|")
            # A | inside quoted data would split it: rejoin the data fields.
            if len(fields) > 6:
                fields = fields[:2] + ["|".join(fields[2:len(fields) - 3])] + fields[-3:]
            if len(fields) != 6:
                raise TableError(f"{where}: six fields separated by | expected")
            name, input_kind, data, encode, render, expect = (x.strip() for x in fields)
            if not re.fullmatch(r"[a-z0-9_]+", name) or name in names:
                raise TableError(f"{where}: the name {name!r} is not new and [a-z0-9_]+")
            if input_kind not in INPUTS:
                raise TableError(f"{where}: input {input_kind!r} is not one of {INPUTS}")
            names.add(name)
            case = Case(line_no, name, input_kind,
                        _pieces(data, input_kind.startswith("text"), where),
                        _options(encode, where), _options(render, where),
                        _expect(expect, where))
            if case.render and case.input.endswith("-seq"):
                raise TableError(f"{where}: a sequence is not drawn")
            cases.append(case)
    for case in cases:
        other = case.expect.get("same_render")
        if other and other not in names:
            raise TableError(f"{path}:{case.line_no}: same_render={other} names no case")
    return cases


def parse_outcome(line):
    """A runner's line as (name, outcome dict)."""
    fields = line.rstrip("\n").split("\t")
    name, status = fields[0], fields[1] if len(fields) > 1 else "?"
    if status == "ok" and len(fields) == 4:
        symbols = []
        for s in fields[2].split(" "):
            size, hexbits, eci, append = s.split(":")
            symbols.append({"size": size, "modules": hexbits, "eci": eci, "append": append})
        return name, {"status": "ok", "symbols": symbols,
                      "render": None if fields[3] == "-" else digest(bytes.fromhex(fields[3]))}
    if status == "error" and len(fields) >= 3:
        figures = dict(w.split("=", 1) for w in " ".join(fields[3:]).split())
        return name, {"status": fields[2], "figures": figures}
    if status == "n/a":
        return name, {"status": "n/a", "why": "\t".join(fields[2:])}
    return name, {"status": "broken", "why": line.rstrip("\n")}


def canonical(data):
    """A drawing with its compressed parts uncompressed: front ends may
    deflate with different libraries (zlib natively, the library's own in
    WebAssembly) and still draw the same. PNG: the chunks, IDAT's data
    joined and inflated; PDF: each Flate stream inflated, without /Length
    and the cross-reference table that depend on the compressed size."""
    import zlib
    if data.startswith(b"\x89PNG\r\n\x1a\n"):
        out, idat, at = [data[:8]], b"", 8
        while at + 8 <= len(data):
            length = int.from_bytes(data[at:at + 4], "big")
            kind = data[at + 4:at + 8]
            body = data[at + 8:at + 8 + length]
            if kind == b"IDAT":
                idat += body
            else:
                if kind == b"IEND" and idat:
                    out.append(b"IDAT" + zlib.decompress(idat))
                out.append(kind + body)
            at += 12 + length
        return b"\n".join(out)
    if data.startswith(b"%PDF"):
        def inflate(m):
            try:
                return b"stream\n" + zlib.decompress(m.group(1)) + b"\nendstream"
            except zlib.error:
                return m.group(0)
        body = re.sub(rb"stream\r?\n(.*?)\r?\nendstream", inflate, data, flags=re.S)
        body = re.sub(rb"/Length \d+", b"/Length", body)
        return body.split(b"\nxref")[0]
    return data


def digest(data):
    """A drawing as the driver compares it: SHA256:LENGTH of its canonical form."""
    import hashlib
    data = canonical(data)
    return f"{hashlib.sha256(data).hexdigest()}:{len(data)}"
