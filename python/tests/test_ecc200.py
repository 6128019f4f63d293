# SPDX-License-Identifier: Apache-2.0
"""The Python module against the installed library and tool.

Run by scripts/test-install.sh with the installed module on PYTHONPATH and
ECC200_TOOL naming the installed tool (else `ecc200` on PATH).
"""
import base64
import concurrent.futures
import io
import os
import pathlib
import re
import shutil
import stat
import struct
import subprocess
import sys
import threading
import xml.etree.ElementTree as ET
import zlib

import pytest

import ecc200

TOOL = os.environ.get("ECC200_TOOL") or shutil.which("ecc200")


def tool_matrix(data, *args):
    """The tool's --format matrix of data on standard input: str as text, bytes with --binary."""
    if TOOL is None:
        pytest.skip("no ecc200 tool (ECC200_TOOL)")
    if isinstance(data, str):
        data = data.encode()
    else:
        args = ("--binary", *args)
    run = subprocess.run([TOOL, "--format", "matrix", *args, "-"], input=data,
                         capture_output=True, check=True)
    return run.stdout.decode()


# Every option once, against the tool with the same option: the options go
# through ctypes and the C interface into the encoder field by field.
SAME_AS_TOOL = [
    ("text", b"Hello, world", {}, []),
    ("str beyond Latin-1 is UTF-8 under ECI 26", "中文 and more", {}, []),
    ("str in Latin-1", "Müller", {}, []),
    ("str in Shift JIS", "日本", {"eci": 20}, ["--eci", "20"]),
    ("NUL and high bytes", b"\x00\xff\x00\x80binary", {}, []),
    ("forced C40", b"PART 12345 lot 7", {"scheme": "c40"}, ["--encodation", "c40"]),
    ("forced Base256", b"abc", {"scheme": "base256"}, ["--encodation", "base256"]),
    ("rectangle", b"A1", {"shape": "rectangle"}, ["--rect"]),
    ("smallest area", b"123456789012345678901234567890", {"shape": "any"}, ["--rect"]),
    ("size as tuple", b"A1", {"size": (16, 48)}, ["--size", "16x48"]),
    ("size as text", b"A1", {"size": "144x144"}, ["--size", "144x144"]),
    ("144 compat order", b"A1", {"size": (144, 144), "order144": "compat"},
     ["--size", "144x144", "--144", "compat"]),
    ("DMRE", b"123456789012345678901234567890123456", {"shape": "rectangle", "dmre": True},
     ["--rect", "--dmre"]),
    ("GS1", b"(01)09521234543213(17)251231(10)AB12", {"gs1": True}, ["--gs1"]),
    ("GS1, GS separators", b"(01)09521234543213(10)AB12(21)XYZ", {"gs1": True, "gs_separator": True},
     ["--gs1", "--gs-separator"]),
    ("GS1 Digital Link", b"https://id.gs1.org/01/09520123456788/10/AB12?17=261231",
     {"digital_link": True}, ["--digital-link"]),
    ("ECI", "été", {"eci": 26}, ["--eci", "26"]),
    ("reader programming", b"setup", {"reader_init": True}, ["--reader-init"]),
    ("plain pads", b"A", {"size": (12, 12), "pads": "plain"}, ["--size", "12x12", "--pads", "plain"]),
    ("structured append", b"part two", {"append": (2, 3, 17, 42)},
     ["--append", "2/3", "--file-id", "17,42"]),
]


@pytest.mark.parametrize("data,kwargs,args", [c[1:] for c in SAME_AS_TOOL],
                         ids=[c[0] for c in SAME_AS_TOOL])
def test_same_symbol_as_the_tool(data, kwargs, args):
    symbol = ecc200.encode(data, **kwargs)
    assert symbol.matrix() == tool_matrix(data, *args)
    assert len(symbol.modules) == symbol.rows * symbol.cols
    assert set(symbol.modules) <= {0, 1}


def test_symbol_values():
    symbol = ecc200.encode(b"Hello, world")
    assert (symbol.rows, symbol.cols) == (16, 16)
    assert len(symbol.codewords) == 24 and len(symbol.data_codewords) == 12 and symbol.check_codewords == symbol.codewords[12:]
    # Row-major, 1 dark: the left column is the solid finder, the top row
    # the alternating clock track.
    assert all(symbol.dark(r, 0) for r in range(16))
    assert [symbol.dark(0, c) for c in range(16)] == [c % 2 == 0 for c in range(16)]
    with pytest.raises(IndexError):
        symbol.dark(16, 0)
    assert ecc200.encode(bytearray(b"Hello, world")).modules == symbol.modules
    assert ecc200.version() == ecc200.__version__
    # ISO/IEC 16022's pads: 129, then randomised for positions 3, 4 and 5.
    assert ecc200.encode(b"A", size=(12, 12)).codewords[:5] == bytes([66, 129, 70, 220, 115])


def test_str_is_text_and_bytes_are_bytes():
    # Latin-1 without an ECI: M, upper shift and 0xFC - 127, ...
    assert ecc200.encode("Müller").codewords[:3] == bytes([78, 235, 0xFC - 127])
    assert ecc200.encode("Müller").eci is None
    # The UTF-8 bytes of the same text, as they are: C3 BC.
    assert ecc200.encode("Müller".encode()).codewords[:5] == bytes([78, 235, 0xC3 - 127, 235, 0xBC - 127])
    assert ecc200.encode("日本").eci == 26
    assert ecc200.encode("日本", eci=20).eci == 20
    assert ecc200.encode(b"x", eci=20).eci == 20


ENCODER_FAILURES = [
    ("too long", b"7" * 3200, {}, ecc200.ErrorCode.CAPACITY),
    ("too long for the size", b"ABCDEFGHIJKLMNOPQRSTUVWXYZ", {"size": (10, 10)},
     ecc200.ErrorCode.CAPACITY),
    ("no such size", b"A", {"size": (11, 11)}, ecc200.ErrorCode.SIZE_CHOICE),
    ("GS1 field too short", b"(01)123", {"gs1": True}, ecc200.ErrorCode.GS1),
    ("Digital Link check digit", "https://id.gs1.org/01/09520123456789", {"digital_link": True},
     ecc200.ErrorCode.GS1),
    ("Digital Link with gs1", "https://id.gs1.org/01/09520123456788",
     {"digital_link": True, "gs1": True}, ecc200.ErrorCode.INVALID_OPTION),
    ("character outside the ECI's set", "日本", {"eci": 3}, ecc200.ErrorCode.CHARSET),
    ("lone surrogate", "a\udc80", {}, ecc200.ErrorCode.CHARSET),
]


@pytest.mark.parametrize("data,kwargs,code", [c[1:] for c in ENCODER_FAILURES],
                         ids=[c[0] for c in ENCODER_FAILURES])
def test_encoder_failures(data, kwargs, code):
    with pytest.raises(ecc200.EncodeError) as failure:
        ecc200.encode(data, **kwargs)
    assert failure.value.code == code
    assert failure.value.message
    assert isinstance(failure.value, ValueError)
    assert type(failure.value).__name__ == {
        ecc200.ErrorCode.CAPACITY: "CapacityError", ecc200.ErrorCode.INVALID_OPTION: "OptionError",
        ecc200.ErrorCode.SIZE_CHOICE: "SizeError", ecc200.ErrorCode.GS1: "Gs1Error", ecc200.ErrorCode.CHARSET: "CharsetError"}[code]


def test_digital_link_conversions():
    uri = "https://id.gs1.org/01/09520123456788/10/AB%2F1?17=261231"
    elements = "(01)09520123456788(10)AB/1(17)261231"
    assert ecc200.digital_link_to_element_string(uri) == elements
    assert ecc200.element_string_to_digital_link(elements) == uri
    assert (ecc200.element_string_to_digital_link("(01)09520123456788", domain="https://example.com/p")
            == "https://example.com/p/01/09520123456788")
    with pytest.raises(ecc200.Gs1Error, match=r"^GS1 AI \(01\): check digit is 9, expected 8"):
        ecc200.digital_link_to_element_string("https://id.gs1.org/01/09520123456789")
    with pytest.raises(ecc200.OptionError, match="domain"):
        ecc200.element_string_to_digital_link(elements, domain="id.gs1.org")
    with pytest.raises(TypeError):
        ecc200.digital_link_to_element_string(uri.encode())


def test_failures_carry_their_figures():
    # The library's message, its figures in English, and those as numbers
    # from the C error's fields.
    e = failure_of(b"ABCD", size="10x10", scheme="ascii")
    assert e.message == ("the data need 4 data codewords; the 10x10 symbol asked for holds 3 "
                         "(数据超出二维码容量！)")
    assert (e.needed, e.needed_at_least, e.capacity, e.size) == (4, False, 3, (10, 10))
    e = failure_of("x" * 2400)
    assert "the largest square symbol, 144x144, holds 1,558" in str(e)
    assert (e.needed, e.capacity, e.symbol_size, e.size) == (1602, 1558, (144, 144), (144, 144))
    # Too long to plan in full: a lower bound.
    e = failure_of(b"ABCDEFGHIJKLMNOPQRSTUVWXYZ", size=(10, 10))
    assert (e.needed, e.needed_at_least, e.capacity) == (13, True, 3)
    # A size that names no symbol: the size asked for, as the figure.
    e = failure_of(b"A", size="9x9")
    assert (e.size, e.asked_size, e.needed, e.capacity, e.symbol_size) == ((9, 9), (9, 9), None, None, None)
    assert type(e) is ecc200.SizeError and '"9x9" names no symbol' in e.message
    e = failure_of(b"(01)123", gs1=True)
    assert (e.size, e.needed) == (None, None)
    # A sequence's figures, and figures that survive pickling.
    import pickle
    with pytest.raises(ecc200.CapacityError) as failure:
        ecc200.encode_sequence(b"7" * 2000, size=(24, 24))
    copy = pickle.loads(pickle.dumps(failure.value))
    assert type(copy) is ecc200.CapacityError and copy.message == failure.value.message
    # Sixteen 24 x 24 symbols of 36 data codewords, less 4 for each header.
    assert (copy.needed, copy.needed_at_least, copy.capacity, copy.size) == (1000, True, 512, (24, 24))
    assert "a sequence of 16 24x24 symbols holds 512" in copy.message


def test_data_far_too_long_are_refused_before_they_are_converted():
    # 50 million characters: refused from their count, with the figures,
    # without their 50 MB of UTF-8 (or a copy of the bytes) being made.
    import tracemalloc
    text = "A" * 50_000_000
    data = bytearray(50_000_000)
    tracemalloc.start()
    try:
        for call in (lambda: ecc200.encode(text), lambda: ecc200.encode(data),
                     lambda: ecc200.encode_sequence(text)):
            with pytest.raises(ecc200.CapacityError) as failure:
                call()
            assert failure.value.needed_at_least and failure.value.needed >= 1_000_000
        peak = tracemalloc.get_traced_memory()[1]
    finally:
        tracemalloc.stop()
    assert peak < 1_000_000, peak


# The library reads every option from its text and refuses it with its own
# message, naming its option (scale is its "module", border "quiet", dark
# and light "fg" and "bg"). Numbers that a C int would wrap (2**32 + 26 is 26
# there) are refused, not wrapped; True is "true", no number.
SYMBOL_A = ecc200.encode(b"A")
O = ecc200.OptionError
ARGUMENT_ERRORS = [
    ("scheme", lambda: ecc200.encode(b"A", scheme="morse"), O, 'scheme: "morse" is not one of'),
    ("size text", lambda: ecc200.encode(b"A", size="big"), O, 'size: "big"'),
    ("size tuple", lambda: ecc200.encode(b"A", size=(10,)), O, 'size: "10"'),
    ("size wraps", lambda: ecc200.encode(b"A", size=(2**32 + 10, 10)), O, 'size: "4294967306x10"'),
    ("size float", lambda: ecc200.encode(b"A", size=(10.0, 10)), O, 'size: "10.0x10"'),
    ("size bool", lambda: ecc200.encode(b"A", size=(True, 10)), O, 'size: "truex10"'),
    ("shape", lambda: ecc200.encode(b"A", shape="round"), O, 'shape: "round"'),
    ("append length", lambda: ecc200.encode(b"A", append=(1,)), O, 'append: "1"'),
    ("append 3 of 2", lambda: ecc200.encode(b"A", append=(3, 2)), O, "append 3/2"),
    ("append id", lambda: ecc200.encode(b"A", append=(1, 2, 255, 1)), O, "file_id 255,1"),
    ("append bool", lambda: ecc200.encode(b"A", append=(1, 2, True, 1)), O, 'file_id: "true,1"'),
    ("eci too large", lambda: ecc200.encode(b"A", eci=1000000), O, "eci 1000000"),
    ("eci wraps", lambda: ecc200.encode(b"A", eci=2**32 + 26), O, 'eci: "4294967322"'),
    ("eci negative", lambda: ecc200.encode(b"A", eci=-1), O, 'eci: "-1"'),
    ("eci bool", lambda: ecc200.encode(b"A", eci=True), O, 'eci: "true" is not a number'),
    ("gs1 text", lambda: ecc200.encode(b"A", gs1="yes"), O, 'gs1: "yes" is not a boolean'),
    ("NUL in a value", lambda: ecc200.encode(b"A", scheme="ascii\0c40"), O, "NUL"),
    ("file id bool", lambda: ecc200.encode_sequence(b"A", file_id=(1, True)), O, '"1,true"'),
    ("scale", lambda: SYMBOL_A.png(scale=0), O, "scale 0"),
    ("scale wraps", lambda: SYMBOL_A.png(scale=2**32 + 8), O, 'scale: "4294967304"'),
    ("scale bool", lambda: SYMBOL_A.png(scale=True), O, 'scale: "true"'),
    ("border", lambda: SYMBOL_A.svg(border=-1), O, 'border: "-1"'),
    ("border bool", lambda: SYMBOL_A.svg(border=False), O, 'border: "false"'),
    ("xdim", lambda: SYMBOL_A.pdf(xdim=101), O, "xdim 101"),
    ("xdim below a micron", lambda: SYMBOL_A.pdf(xdim=1e-5), O, "xdim 1e-05"),
    ("xdim unit", lambda: SYMBOL_A.pdf(xdim="0.4cm"), O, "xdim 0.4cm"),
    ("dots", lambda: SYMBOL_A.svg(dots=1.5), O, "dots 1.5"),
    ("rotate", lambda: SYMBOL_A.png(rotate=45), O, "rotate 45"),
    ("rotate bool", lambda: SYMBOL_A.png(rotate=False), O, 'rotate: "false"'),
    ("colour name", lambda: SYMBOL_A.svg(dark="red"), O, "dark red"),
    ("colour markup", lambda: SYMBOL_A.svg(dark='"/><script>'), O, "dark"),
    ("colour short", lambda: SYMBOL_A.svg(light="#fff"), O, "light #fff"),
    ("colour number", lambda: SYMBOL_A.png(dark=0), O, "dark 0"),
    ("kind", lambda: SYMBOL_A.render("gif"), O, 'format: "gif"'),
    ("same colours", lambda: SYMBOL_A.png(dark="#123456", light="#123456"), O,
     "dark #123456 and light #123456: the same colour"),
    ("EPS, translucent", lambda: SYMBOL_A.eps(dark="#00000080"), O,
     "transparency: dark #00000080 and light #ffffff"),
    # explain_picture() passes the library's names through, and its refusals keep them.
    ("library name", lambda: SYMBOL_A.explain_picture(bg="x"), O, "bg x"),
    ("unknown option", lambda: SYMBOL_A.explain_picture(scael=12), O, "scael"),
    # Python's own: the data, the call, a module's place.
    ("data type", lambda: ecc200.encode(12345), TypeError, "data"),
    ("positional options", lambda: ecc200.encode(b"A", "ascii"), TypeError, "positional"),
    ("unknown keyword", lambda: SYMBOL_A.png(quiet=1), TypeError, "quiet"),
    ("dark bool", lambda: SYMBOL_A.dark(True, 0), TypeError, "row"),
]


@pytest.mark.parametrize("call,error,names", [c[1:] for c in ARGUMENT_ERRORS],
                         ids=[c[0] for c in ARGUMENT_ERRORS])
def test_argument_errors(call, error, names):
    with pytest.raises(error, match=re.escape(names)):
        call()


def read_png(content):
    """Width, height and pixel rows (1 light, 0 dark) of a 1-bit palette PNG
    whose entry 0 is white and 1 black."""
    assert content[:8] == b"\x89PNG\r\n\x1a\n"
    pos, chunks = 8, {}
    while pos < len(content):
        (length,) = struct.unpack(">I", content[pos:pos + 4])
        kind, body = content[pos + 4:pos + 8], content[pos + 8:pos + 8 + length]
        (crc,) = struct.unpack(">I", content[pos + 8 + length:pos + 12 + length])
        assert crc == zlib.crc32(kind + body)
        chunks[kind] = chunks.get(kind, b"") + body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", chunks[b"IHDR"])
    assert (depth, colour, interlace) == (1, 3, 0)
    assert chunks[b"PLTE"] == b"\xff\xff\xff\x00\x00\x00"
    raw = zlib.decompress(chunks[b"IDAT"])
    stride = (width + 7) // 8 + 1
    assert len(raw) == stride * height
    rows = []
    for y in range(height):
        line = raw[y * stride:(y + 1) * stride]
        assert line[0] == 0  # no filter
        bits = "".join(f"{b:08b}" for b in line[1:])[:width]
        rows.append([1 - int(b) for b in bits])
    return width, height, rows


@pytest.mark.parametrize("scale,border", [(8, 2), (3, 1), (1, 0)])
def test_png_pixels_are_the_modules(scale, border):
    # 10 x 10 at 3 px and border 1 is 36 px: rows end in a part-filled byte.
    symbol = ecc200.encode(b"A1")
    width, height, rows = read_png(symbol.png(scale=scale, border=border))
    assert width == (symbol.cols + 2 * border) * scale
    assert height == (symbol.rows + 2 * border) * scale
    for y in range(height):
        for x in range(width):
            r, c = y // scale - border, x // scale - border
            inside = 0 <= r < symbol.rows and 0 <= c < symbol.cols
            assert rows[y][x] == (0 if inside and symbol.dark(r, c) else 1), (x, y)


def svg_modules(text):
    """Module grid (quiet zone included) from the dark runs of the path."""
    root = ET.fromstring(text)
    _, _, width, height = (int(v) for v in root.get("viewBox").split())
    grid = [[0] * width for _ in range(height)]
    path = "".join(p.get("d") for p in root.iter("{http://www.w3.org/2000/svg}path"))
    for run in filter(None, path.split("z")):
        start, rest = run[1:].split("h", 1)
        x, y = (int(v) for v in start.split())
        n = int(rest.split("v")[0])
        for i in range(n):
            grid[y][x + i] = 1
    return root, grid


def test_svg_paths_are_the_modules(tmp_path):
    symbol = ecc200.encode(b"Hello, world", shape="rectangle")
    root, grid = svg_modules(symbol.svg(scale=5, border=3))
    assert root.get("width") == str((symbol.cols + 6) * 5)
    assert root.get("height") == str((symbol.rows + 6) * 5)
    for y, line in enumerate(grid):
        for x, value in enumerate(line):
            r, c = y - 3, x - 3
            inside = 0 <= r < symbol.rows and 0 <= c < symbol.cols
            assert value == (1 if inside and symbol.dark(r, c) else 0), (x, y)
    symbol.save(tmp_path / "s.svg", scale=5, border=3)
    assert (tmp_path / "s.svg").read_text() == symbol.svg(scale=5, border=3)


def test_saved_png_reads_back(tmp_path):
    reader = shutil.which("dmtxread")
    if reader is None:
        pytest.skip("no dmtxread (dmtx-utils)")
    data = "Ünïcode, Data Matrix 2027-05 #42"
    path = tmp_path / "read.png"
    ecc200.encode(data).save(path)
    run = subprocess.run([reader, str(path)], capture_output=True, check=True, timeout=60)
    # Text in ISO/IEC 8859-1, the default interpretation: its Latin-1 bytes.
    assert run.stdout == data.encode("latin-1")


# Every format through the C interface's renderer: its start, and the page or
# box the size asks for (0.5 mm a module: 20 modules are 10 mm, 28.3465 pt).
@pytest.mark.parametrize("format,start,size", [
    ("pdf", b"%PDF-1.4", b"/MediaBox [0 0 28.3465 28.3465]"),
    ("eps", b"%!PS-Adobe-3.0 EPSF-3.0", b"%%HiResBoundingBox: 0 0 28.3465 28.3465"),
    ("svg", b"<?xml", b'width="10mm" height="10mm"'),
    ("pbm", b"P4\n120 120\n", b""),  # 6 dots a module at 300 dpi: 0.508 mm
])
def test_render_formats(format, start, size, tmp_path):
    symbol = ecc200.encode(b"Hello, world")  # 16 x 16
    content = symbol.render(format, xdim=0.5)
    assert content.startswith(start) and size in content
    symbol.save(tmp_path / f"s.{format}", xdim=0.5)
    assert (tmp_path / f"s.{format}").read_bytes() == content


def test_render_options_are_checked():
    symbol = ecc200.encode(b"A")
    with pytest.raises(ecc200.OptionError, match="rotate 45"):
        symbol.render(rotate=45)
    with pytest.raises(ecc200.OptionError, match="light nope"):
        symbol.render(light="nope")
    assert symbol.render("matrix", reverse=True) == "".join(
        "".join("0" if m else "1" for m in symbol.modules[r * 10:(r + 1) * 10]) + "\n"
        for r in range(10)).encode()


def test_profile_checks_the_ais_and_the_x_dimension():
    udi = "(01)09521234543213(17)281231(10)A1(21)S1"
    symbol = ecc200.encode(udi, gs1=True, profile="healthcare")
    # Its target without an xdim: 0.38 mm exactly, as xdim=0.38 draws it.
    assert symbol.pdf(profile="healthcare") == symbol.pdf(xdim=0.38)
    with pytest.raises(ecc200.OptionError, match=r"profile healthcare: the data lack \(21\)"):
        ecc200.encode("(01)09521234543213(17)281231(10)A1", gs1=True, profile="healthcare")
    with pytest.raises(ecc200.OptionError, match="a GS1 application"):
        ecc200.encode("HELLO", profile="retail-pos")
    with pytest.raises(ecc200.OptionError, match="outside profile healthcare's range"):
        symbol.png(xdim=0.2, profile="healthcare")
    with pytest.raises(ecc200.OptionError, match='profile: "pharma" is not a profile'):
        symbol.png(profile="pharma")


def test_save_refuses_other_extensions(tmp_path):
    with pytest.raises(ValueError):
        ecc200.encode(b"A").save(tmp_path / "a.jpg")
    assert list(tmp_path.iterdir()) == []


def test_finds_the_library_next_to_a_moved_tree(tmp_path):
    # The module's place and the library's, copied to another prefix: the
    # copy loads its own library, without any search path. Only an installed
    # module knows its place (ecc200/_location.py).
    _location = pytest.importorskip("ecc200._location")

    module_dir = pathlib.Path(ecc200.__file__).resolve().parent
    library = (module_dir / _location.LIBDIR / _location.SONAME).resolve()
    prefix = tmp_path / "moved"
    site = prefix / "site"
    shutil.copytree(module_dir, site / "ecc200", ignore=shutil.ignore_patterns("__pycache__"))
    target_dir = (site / "ecc200" / _location.LIBDIR).resolve()
    target_dir.mkdir(parents=True, exist_ok=True)
    shutil.copy2(library, target_dir / _location.SONAME)
    env = {k: v for k, v in os.environ.items() if k not in ("LD_LIBRARY_PATH", "ECC200_LIBRARY")}
    env["PYTHONPATH"] = str(site)
    script = "import ecc200; print(ecc200._lib._name); print(ecc200.encode('x').rows)"
    run = subprocess.run([sys.executable, "-c", script], env=env, capture_output=True,
                         text=True, check=True)
    loaded, rows = run.stdout.split()
    assert pathlib.Path(loaded).resolve() == (target_dir / _location.SONAME).resolve()
    assert rows == "10"

    # A library named by ECC200_LIBRARY is the only one tried.
    env["ECC200_LIBRARY"] = str(tmp_path / "nowhere" / "libecc200.so.1")
    run = subprocess.run([sys.executable, "-c", "import ecc200"], env=env, capture_output=True,
                         text=True)
    assert run.returncode != 0 and "ECC200_LIBRARY" in run.stderr


def test_the_wheel_in_a_venv_loads_its_own_libraries():
    """Run by scripts/test-wheel.sh: the module, and the libraries it loads,
    are the wheel's copies inside the venv, not the system's or the build's."""
    venv = os.environ.get("ECC200_EXPECT_WHEEL")
    if not venv:
        pytest.skip("not in the wheel's venv (ECC200_EXPECT_WHEEL)")
    package = pathlib.Path(ecc200.__file__).resolve().parent
    assert pathlib.Path(venv).resolve() in package.parents
    assert (package / "py.typed").exists()
    ecc200.encode("x").render("png")  # loads the renderer too
    maps = pathlib.Path("/proc/self/maps").read_text()
    loaded = {line.split()[-1] for line in maps.splitlines() if "libecc200" in line}
    assert loaded == {str(package / "libecc200.so.1"), str(package / "libecc200_render.so.1")}


def test_symbols_are_values():
    a, b = ecc200.encode("Hello"), ecc200.encode(b"Hello")
    assert a == b and hash(a) == hash(b) and len({a, b}) == 1
    assert a != ecc200.encode("Hello", pads="plain", size=(16, 16))
    assert a != ecc200.encode("Hellp")
    for name in ("rows", "modules", "codewords", "eci", "new_attribute"):
        with pytest.raises(AttributeError, match="immutable"):
            setattr(a, name, 3)
    with pytest.raises(AttributeError):
        del a.rows
    assert repr(a) == "<ecc200.Symbol 12x12, 5 data + 7 check codewords>"
    # matrix: row tuples of the modules, the rows also by iteration; called,
    # the old text form.
    assert len(a.matrix) == a.rows and all(len(row) == a.cols for row in a.matrix)
    assert bytes(v for row in a for v in row) == a.modules
    assert a.matrix() == tool_matrix(b"Hello") if TOOL else True
    assert a.data_codewords + a.check_codewords == a.codewords
    import pickle
    copy = pickle.loads(pickle.dumps(a))
    assert copy == a and copy.plan == a.plan and copy.features == a.features
    assert copy.explain() == a.explain()
    assert type(pickle.loads(pickle.dumps(failure_of(b"7" * 3200)))) is ecc200.CapacityError
    # The new fields: read-only, and part of equality but for eci_chosen,
    # which says whether the symbol came from str or bytes.
    for name in ("plan", "features", "data_used"):
        with pytest.raises(AttributeError, match="immutable"):
            setattr(a, name, None)
    text, raw = ecc200.encode("日本"), ecc200.encode("日本".encode(), eci=26)
    assert text.features.eci_chosen and not raw.features.eci_chosen
    assert text == raw and hash(text) == hash(raw)
    bare = ecc200.Symbol(a.rows, a.cols, a.modules, a.codewords, len(a.data_codewords))
    assert bare != a  # no plan, nothing said of the data used
    with pytest.raises(ValueError, match="nothing to explain"):
        bare.explain()


def failure_of(data, **kwargs):
    with pytest.raises(ecc200.EncodeError) as failure:
        ecc200.encode(data, **kwargs)
    return failure.value


MAGIC = {"png": b"\x89PNG", "svg": b"<?xml", "pdf": b"%PDF-", "eps": b"%!PS-Adobe", "pbm": b"P4",
         "text": b"    "}


def zxing(path):
    reader = shutil.which("ZXingReader")
    if reader is None:
        return None
    run = subprocess.run([reader, "-bytes", "-format", "DataMatrix", str(path)],
                         capture_output=True, check=True)
    return run.stdout


@pytest.mark.parametrize("kind", list(MAGIC))
def test_save_every_kind_to_a_path_and_a_file_object(tmp_path, kind):
    symbol = ecc200.encode("Hello, world")
    extension = "txt" if kind == "text" else kind
    path = tmp_path / f"hello.{extension}"
    symbol.save(path, scale=3)
    content = path.read_bytes()
    assert content.startswith(MAGIC[kind])
    buffer = io.BytesIO()
    symbol.save(buffer, kind, scale=3)
    assert buffer.getvalue() == content == symbol.render(kind, scale=3)
    named = tmp_path / f"named.{extension}"
    with open(named, "wb") as f:
        symbol.save(f, scale=3)  # the kind from the file's name
    assert named.read_bytes() == content
    assert sorted(p.name for p in tmp_path.iterdir()) == sorted([path.name, named.name])
    if kind == "png":
        read = zxing(path)
        if read is not None:
            assert read.rstrip(b"\n") == b"Hello, world"


def test_save_failures_name_the_target_and_leave_nothing(tmp_path):
    symbol = ecc200.encode("A")
    target = tmp_path / "missing" / "a.png"
    with pytest.raises(OSError, match=re.escape(str(target))):
        symbol.save(target)
    existing = tmp_path / "a.png"
    existing.write_bytes(b"old")
    with pytest.raises(ecc200.OptionError, match="scale 0"):
        symbol.save(existing, scale=0)
    assert existing.read_bytes() == b"old"
    assert [p.name for p in tmp_path.iterdir()] == ["a.png"]
    with pytest.raises(ValueError, match="kind"):
        symbol.save(io.BytesIO())


def test_save_replaces_files_as_the_tool_does(tmp_path):
    symbol = ecc200.encode("A")
    png = symbol.png()
    # A private file stays private.
    private = tmp_path / "private.png"
    private.write_bytes(b"old")
    private.chmod(0o600)
    symbol.save(private)
    assert (private.read_bytes(), stat.S_IMODE(private.stat().st_mode)) == (png, 0o600)
    # A new file: 0666 less the umask.
    mask = os.umask(0o027)
    try:
        symbol.save(tmp_path / "new.png")
    finally:
        os.umask(mask)
    assert stat.S_IMODE((tmp_path / "new.png").stat().st_mode) == 0o640
    # Links stay links (a chain of two, relative, into another directory);
    # the file at the end is replaced, its mode kept, its directory gets the
    # temporary file.
    (tmp_path / "real").mkdir()
    real = tmp_path / "real" / "a.png"
    real.write_bytes(b"old")
    real.chmod(0o604)
    (tmp_path / "first.png").symlink_to("real/a.png")
    (tmp_path / "second.png").symlink_to(tmp_path / "first.png")
    symbol.save(tmp_path / "second.png")
    assert (tmp_path / "second.png").is_symlink() and (tmp_path / "first.png").is_symlink()
    assert (real.read_bytes(), stat.S_IMODE(real.stat().st_mode)) == (png, 0o604)
    assert sorted(p.name for p in tmp_path.rglob("*")) == [
        "a.png", "first.png", "new.png", "private.png", "real", "second.png"]


def test_save_writes_a_pipe_in_place(tmp_path):
    fifo = tmp_path / "out.png"
    os.mkfifo(fifo)
    got = []
    reader = threading.Thread(target=lambda: got.append(fifo.read_bytes()), daemon=True)
    reader.start()
    symbol = ecc200.encode("A")
    symbol.save(fifo)
    reader.join(10)
    assert got == [symbol.png()] and stat.S_ISFIFO(os.lstat(fifo).st_mode)


@pytest.mark.skipif(os.geteuid() != 0, reason="making another user's link needs root")
def test_save_does_not_follow_another_users_link_in_a_sticky_directory(tmp_path):
    shared = tmp_path / "shared"
    shared.mkdir()
    shared.chmod(0o1777)
    victim = tmp_path / "victim.png"
    victim.write_bytes(b"keep")
    link = shared / "a.png"
    link.symlink_to(victim)
    os.lchown(link, 54321, 54321)
    with pytest.raises(PermissionError, match="will not follow the link"):
        ecc200.encode("A").save(link)
    assert victim.read_bytes() == b"keep" and link.is_symlink()
    assert sorted(p.name for p in shared.iterdir()) == ["a.png"]


def test_inline_outputs_for_html_and_notebooks():
    symbol = ecc200.encode("Hello")
    inline = symbol.svg_inline(dark="#102030")
    assert inline.startswith("<svg") and "#102030" in inline
    assert symbol._repr_svg_() == symbol.svg_inline()
    assert symbol._repr_png_() == symbol.png()
    uri = symbol.data_uri("png")
    assert uri.startswith("data:image/png;base64,")
    assert base64.b64decode(uri.split(",", 1)[1]) == symbol.png()
    assert symbol.data_uri("svg").startswith("data:image/svg+xml;base64,")
    # None is transparent: the PNG gets an alpha channel or a transparent entry.
    assert symbol.png(light=None) != symbol.png()


def inflated(kind, content):
    """A PNG's chunks or a PDF's streams, inflated: the same drawing compares
    equal whichever deflate compressed it (zlib in the tool, the renderer's
    own in the wheel)."""
    if kind == "pdf":
        streams = re.findall(rb"stream\r?\n(.*?)\r?\nendstream", content, re.S)
        return [zlib.decompress(s) if s[:1] == b"x" else s for s in streams]
    if kind != "png":
        return content
    pos, chunks, idat = 8, [], b""
    while pos < len(content):
        (length,) = struct.unpack(">I", content[pos:pos + 4])
        name, body = content[pos + 4:pos + 8], content[pos + 8:pos + 8 + length]
        if name == b"IDAT":
            idat += body
        else:
            chunks.append((name, body))
        pos += 12 + length
    return chunks, zlib.decompress(idat)


@pytest.mark.parametrize("kind", ["png", "svg", "pdf"])
def test_transparent_is_spelled_as_the_tool_spells_it(kind, tmp_path):
    symbol = ecc200.encode("Hello")
    drawn = symbol.render(kind, light="transparent")
    assert drawn == symbol.render(kind, light=None) == symbol.render(kind, light="Transparent")
    assert drawn != symbol.render(kind)
    if TOOL is not None:
        out = tmp_path / f"tool.{kind}"
        subprocess.run([TOOL, "--bg", "transparent", "-o", str(out), "Hello"], check=True)
        assert inflated(kind, out.read_bytes()) == inflated(kind, drawn)


def test_numpy_and_pillow():
    numpy = pytest.importorskip("numpy")
    symbol = ecc200.encode("Hello")
    array = numpy.asarray(symbol)
    assert array.dtype == numpy.uint8 and array.shape == (symbol.rows, symbol.cols)
    assert array.tobytes() == symbol.modules
    assert (symbol.to_numpy() == array).all()
    Image = pytest.importorskip("PIL.Image")
    image = symbol.to_pil("L", scale=2, border=1)
    assert image.mode == "L" and image.size == ((symbol.cols + 2) * 2, (symbol.rows + 2) * 2)
    assert image.getpixel((0, 0)) == 255  # quiet zone light
    assert image.getpixel((2, (symbol.rows) * 2)) == 0  # bottom-left of the L finder: dark
    assert symbol.to_pil().mode == "1"


def test_the_readme_notebook_example_runs(tmp_path, monkeypatch, capsys):
    import runpy

    example = pathlib.Path(__file__).resolve().parents[2] / "examples" / "python" / "notebook.py"
    monkeypatch.chdir(tmp_path)
    runpy.run_path(str(example))
    assert capsys.readouterr().out == "1602 1558 (144, 144)\n"
    assert (tmp_path / "hello.png").read_bytes().startswith(b"\x89PNG")
    assert (tmp_path / "label.pdf").read_bytes().startswith(b"%PDF-")
    assert (tmp_path / "labels.pdf").read_bytes().endswith(b"%%EOF\n")


def test_help_names_every_option():
    import inspect

    for function in (ecc200.encode, ecc200.encode_sequence, ecc200.Symbol.render):
        doc = inspect.getdoc(function)
        for name in inspect.signature(function).parameters:
            if name not in ("self", "data", "kind", "gs_separator"):
                assert re.search(rf"^{name}\s", doc, re.M), (function.__name__, name)


# How the data were written, for a table of small symbols: the plan's runs
# (scheme, bytes, codewords), the features, and the meaning of some data
# codewords. data_used is where the last run ends; after it come pads,
# then check codewords.
F = ecc200.Features
DESCRIBED = [
    ("digits then C40", b"12345678ABCDEFGHIJKL", {},
     [("ascii", 0, 8, 0, 4), ("c40", 8, 20, 4, 14)], F(False, None, None, False, None, False),
     {0: "digits 12", 4: "latch to C40", 5: "C40 'ABC'", 13: "unlatch from C40 to ASCII"}),
    ("GS1", b"(01)09521234543213(10)AB12", {"gs1": True},
     [("ascii", 0, 26, 1, 13)], F(True, None, None, False, None, False),
     {0: "FNC1, GS1 data", 10: "ASCII 'A'"}),
    ("text beyond Latin-1", "€ 12", {},
     [("base256", 0, 3, 2, 7), ("ascii", 3, 6, 7, 9)], F(False, 26, None, False, None, True),
     {0: "ECI 26", 2: "latch to Base256", 3: "Base256 length", 4: "Base256 '\\xE2'"}),
    ("05 macro", b"[)>\x1e05\x1dX\x1e\x04", {},
     [("ascii", 0, 10, 1, 2)], F(False, None, None, False, 5, False), {0: "macro 05"}),
    ("reader programming", b"setup", {"reader_init": True},
     [("ascii", 0, 5, 1, 6)], F(False, None, None, True, None, False),
     {0: "reader programming", 1: "ASCII 's'"}),
    ("structured append", b"part", {"append": (2, 3, 17, 42)},
     [("ascii", 0, 4, 4, 8)], F(False, None, (2, 3, 17, 42), False, None, False),
     {0: "structured append, symbol 2 of 3, file id 17,42", 4: "ASCII 'p'"}),
    ("ECI given, forced Base256", b"abc", {"eci": 7, "scheme": "base256"},
     [("base256", 0, 3, 2, 7)], F(False, 7, None, False, None, False),
     {0: "ECI 7", 6: "Base256 'c'"}),
]


@pytest.mark.parametrize("data,kwargs,plan,features,meanings", [c[1:] for c in DESCRIBED],
                         ids=[c[0] for c in DESCRIBED])
def test_plan_features_and_explain(data, kwargs, plan, features, meanings):
    symbol = ecc200.encode(data, **kwargs)
    assert symbol.plan == tuple(ecc200.Segment(*run) for run in plan)
    assert symbol.features == features and symbol.features.eci == symbol.eci
    assert symbol.data_used == plan[-1][4] <= len(symbol.data_codewords)
    notes = symbol.explain()
    assert [n.index for n in notes] == list(range(len(symbol.codewords)))
    assert bytes(n.value for n in notes) == symbol.codewords
    assert [n.role for n in notes] == (["data"] * symbol.data_used
                                       + ["pad"] * (len(symbol.data_codewords) - symbol.data_used)
                                       + ["check"] * len(symbol.check_codewords))
    assert {k: notes[k].meaning for k in meanings} == meanings
    # The header (FNC1, ECI, structured append, reader programming, macro)
    # comes before the first run; every later data codeword carries bytes of
    # its run, or none.
    for n in notes[symbol.plan[0].first_codeword:symbol.data_used]:
        run = next(r for r in symbol.plan if r.first_codeword <= n.index < r.end_codeword)
        assert run.begin <= n.begin <= n.end <= run.end or n.begin == n.end
    assert all(n.begin is None for n in notes[symbol.data_used:])


def test_explain_picture(tmp_path):
    symbol = ecc200.encode("Hello, 2027")
    svg = symbol.explain_picture("svg", scale=12)
    root = ET.fromstring(svg)
    assert root.tag == "{http://www.w3.org/2000/svg}svg"
    # Every codeword's number is written in the picture.
    texts = {t.text for t in root.iter("{http://www.w3.org/2000/svg}text")}
    assert {str(k) for k in range(1, len(symbol.codewords) + 1)} <= texts
    # PNG needs cairo: the wheel's renderer has none and says so.
    if os.environ.get("ECC200_EXPECT_WHEEL"):
        with pytest.raises(ecc200.RenderError, match="cairo"):
            symbol.explain_picture("png", scale=12)
    else:
        assert symbol.explain_picture("png", scale=12).startswith(b"\x89PNG")
    with pytest.raises(ecc200.OptionError, match="pdf"):
        symbol.explain_picture("pdf")
    bare = ecc200.Symbol(symbol.rows, symbol.cols, symbol.modules, symbol.codewords, 12)
    with pytest.raises(ValueError, match="nothing to explain"):
        bare.explain_picture()


def test_xdim_as_a_length():
    symbol = ecc200.encode("A")
    assert symbol.pdf(xdim="0.5mm") == symbol.pdf(xdim=0.5) == symbol.pdf(xdim="0.5")
    assert symbol.svg(xdim="0.02in") == symbol.svg(xdim=0.508)


def zxing_report(path):
    reader = shutil.which("ZXingReader")
    if reader is None:
        pytest.skip("no ZXingReader (zxing-cpp-tools)")
    return subprocess.run([reader, "-format", "DataMatrix", str(path)], capture_output=True,
                          text=True, check=True, timeout=60).stdout


def test_sequence_reads_back_in_order(tmp_path):
    data = b"Structured append over several symbols, read back in order."
    symbols = ecc200.encode_sequence(data, size=(16, 16), file_id=(132, 91))
    assert len(symbols) == 6 and all((s.rows, s.cols) == (16, 16) for s in symbols)
    read = b""
    for k, symbol in enumerate(symbols, 1):
        assert symbol.features.append == (k, 6, 132, 91)
        path = tmp_path / f"part{k}.png"
        symbol.save(path, scale=4)
        report = zxing_report(path)
        assert f"Structured Append: symbol {k} of 6 (parity/id: '{132 * 256 + 91}')" in report
        read += bytes.fromhex(re.search(r"^Bytes:\s+(.*)$", report, re.M)[1])
        # The plan and the notes count bytes of the whole data.
        assert data[symbol.plan[0].begin:symbol.plan[-1].end] == zxing(path).rstrip(b"\n")
        assert symbol.explain()[4].begin == symbol.plan[0].begin
    assert read == data
    # Text: every symbol under the ECI the text needs; the file id derived
    # from the data is the same in all.
    symbols = ecc200.encode_sequence("日本語のテキスト" * 6, size="24x24")
    assert len(symbols) > 1
    assert {s.features.eci for s in symbols} == {26} and all(s.features.eci_chosen for s in symbols)
    assert len({s.features.append[2:] for s in symbols}) == 1
    # Data that fit one symbol: that symbol, as encode() makes it.
    assert ecc200.encode_sequence("Hello") == (ecc200.encode("Hello"),)


@pytest.mark.parametrize("call,error,names", [
    (lambda: ecc200.encode_sequence(b"A", file_id=(255, 1)), ecc200.OptionError, "file_id 255,1"),
    (lambda: ecc200.encode_sequence(b"A", file_id=7), ecc200.OptionError, 'file_id: "7"'),
    (lambda: ecc200.encode_sequence(b"A", gs1=True), TypeError, "gs1"),
    (lambda: ecc200.encode_sequence(b"7" * 60000), ecc200.CapacityError, "16 144x144 symbols hold"),
    (lambda: ecc200.encode_sequence(b"A", size=(11, 11)), ecc200.SizeError, "11x11"),
], ids=["file id range", "file id type", "no GS1", "beyond 16 symbols", "no such size"])
def test_sequence_refusals(call, error, names):
    with pytest.raises(error, match=re.escape(names)):
        call()


def rasterise(path, kind, out):
    """A PNG of a vector drawing, as its readers draw it."""
    tools = {"svg": "rsvg-convert", "pdf": "pdftoppm", "eps": "gs"}
    if shutil.which(tools[kind]) is None:
        pytest.skip(f"no {tools[kind]}")
    if kind == "svg":
        command = ["rsvg-convert", "-o", str(out), str(path)]
    elif kind == "pdf":
        command = ["pdftoppm", "-r", "150", "-png", "-singlefile", str(path), str(out.with_suffix(""))]
    else:
        command = ["gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=pnggray",
                   "-r150", "-o", str(out), str(path)]
    subprocess.run(command, capture_output=True, check=True, timeout=60)
    return out


@pytest.mark.parametrize("kind", ["svg", "pdf", "eps"])
def test_vector_saves_read_back(tmp_path, kind):
    symbol = ecc200.encode("Vector 2027 #7", shape="rectangle")
    path = tmp_path / f"saved.{kind}"
    symbol.save(path, scale=3, xdim=0.5)
    buffer = io.BytesIO()
    symbol.save(buffer, kind, scale=3, xdim=0.5)
    from_buffer = tmp_path / f"buffer.{kind}"
    from_buffer.write_bytes(buffer.getvalue())
    for source in (path, from_buffer):
        png = rasterise(source, kind, source.with_suffix(".png"))
        read = zxing(png)
        if read is None:
            pytest.skip("no ZXingReader (zxing-cpp-tools)")
        assert read.rstrip(b"\n") == b"Vector 2027 #7", source.name


def test_kept_options_give_what_fresh_ones_give():
    # Handles and translations are kept by their settings: equal values of
    # other types (True and 1) are other settings, a refused set is refused
    # again, and threads encoding past the 32 kept (handles dropped while
    # other threads may use them) get the symbols one thread gets.
    assert ecc200.encode(b"A", eci=1).eci == 1
    for _ in range(2):
        with pytest.raises(ecc200.OptionError, match='eci: "true"'):
            ecc200.encode(b"A", eci=True)
    cases = [dict(eci=e, size=(16, 16)) for e in range(3, 43)]
    alone = [ecc200.encode(b"Hello", **c) for c in cases]
    with concurrent.futures.ThreadPoolExecutor(4) as pool:
        for _ in range(3):
            assert list(pool.map(lambda c: ecc200.encode(b"Hello", **c), cases)) == alone


def _inflated_pdf(data):
    """A PDF with its Flate streams inflated, without what depends on their
    compressed size (/Length, the cross-reference table): the wheel's
    renderer deflates with its own compressor, the tool with zlib."""
    def inflate(m):
        return b"stream\n" + zlib.decompress(m.group(1)) + b"\nendstream"
    body = re.sub(rb"stream\n(.*?)\nendstream", inflate, data, flags=re.S)
    return re.sub(rb"/Length \d+", b"/Length", body).split(b"\nxref")[0]


def test_sheet_is_the_tools_sheet(tmp_path):
    """A sheet written through Python is the tool's --batch --sheet, stream for stream."""
    if TOOL is None:
        pytest.skip("no ecc200 tool (ECC200_TOOL)")
    lines = [f"LOT-{k:04d}" for k in range(1, 31)]
    with ecc200.Sheet(tmp_path / "py.pdf", sheet="L7160", xdim=0.5, crop_marks=True) as sheet:
        for line in lines:
            sheet.add(ecc200.encode(line), line)
    assert (sheet.labels, sheet.pages) == (30, 2)
    (tmp_path / "lines").write_text("".join(line + "\n" for line in lines))
    subprocess.run([TOOL, "--batch", tmp_path / "lines", "--sheet", "L7160", "--xdim", "0.5mm",
                    "--crop-marks", "-o", tmp_path / "tool.pdf"], check=True, capture_output=True)
    assert _inflated_pdf((tmp_path / "py.pdf").read_bytes()) == \
        _inflated_pdf((tmp_path / "tool.pdf").read_bytes())


def test_sheet_failures_leave_the_old_file(tmp_path):
    target = tmp_path / "labels.pdf"
    target.write_bytes(b"old")
    with pytest.raises(RuntimeError):
        with ecc200.Sheet(target, sheet="roll", label="40x20mm", xdim=0.5) as sheet:
            sheet.add(ecc200.encode("A"))
            raise RuntimeError("stopped")
    with pytest.raises(ecc200.OptionError, match=r"^label 5 x 5 mm: the symbol \(10 x 10\) "
                       r"measures 7 x 7 mm"):
        with ecc200.Sheet(target, sheet="roll", label="5x5mm", xdim=0.5) as sheet:
            sheet.add(ecc200.encode("A"))
    with pytest.raises(ecc200.OptionError, match=r"^scale 0: "):
        ecc200.Sheet(target, sheet="L7160", scale=0)
    with pytest.raises(ecc200.OptionError, match=r"^sheet: give the label's size"):
        with ecc200.Sheet(target, sheet="a4"):
            pass
    assert target.read_bytes() == b"old"
    assert sorted(p.name for p in tmp_path.iterdir()) == ["labels.pdf"]
