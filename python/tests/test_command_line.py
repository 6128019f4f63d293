# SPDX-License-Identifier: Apache-2.0
"""python -m ecc200, and Symbol.terminal(): what a user at a terminal sees."""
import io
import os
import shutil
import subprocess
import sys

import pathlib

import pytest

import ecc200

# The package this test imported, in any directory the command runs from.
ENV = dict(os.environ, PYTHONPATH=os.pathsep.join(
    [str(pathlib.Path(ecc200.__file__).resolve().parents[1])]
    + [p for p in os.environ.get("PYTHONPATH", "").split(os.pathsep) if p]))


def run(*args, input=b"", cwd=None):
    return subprocess.run([sys.executable, "-m", "ecc200", *args], input=input, env=ENV,
                          cwd=cwd, capture_output=True, timeout=60)


def test_writes_a_png_that_a_decoder_reads(tmp_path):
    reader = shutil.which("dmtxread")
    if reader is None:
        pytest.skip("no dmtxread (dmtx-utils)")
    out = tmp_path / "out.png"
    done = run("Hello, 2027", "-o", str(out), "--scale", "4", "--border", "1", "--rect",
               "--encodation", "c40")
    assert done.returncode == 0, done.stderr
    assert out.read_bytes() == ecc200.encode("Hello, 2027", shape="rectangle", scheme="c40").png(
        scale=4, border=1)
    read = subprocess.run([reader, "-N1", str(out)], capture_output=True, timeout=60)
    assert read.stdout == b"Hello, 2027"
    # Standard input as UTF-8 text, standard output not a terminal: PNG.
    done = run(input="Müller".encode())
    assert done.returncode == 0 and done.stdout == ecc200.encode("Müller").png()


# The tool's options under the tool's names, each against the same keywords.
SAME_AS_KEYWORDS = [
    (["--size", "16x48", "--format", "svg"], {"size": (16, 48)}, "svg", {}),
    (["--size", "5", "--format", "matrix"], {"size": (18, 18)}, "matrix", {}),  # Table 7's 5th
    (["--size", "30", "--format", "matrix"], {"size": (16, 48)}, "matrix", {}),
    (["--gs1", "--format", "matrix"], {"gs1": True}, "matrix", {}),
    (["--eci", "26", "--shape", "any", "--format", "pbm"], {"eci": 26, "shape": "any"}, "pbm", {}),
    (["--module", "3", "--quiet", "0", "--fg", "#102030", "--bg", "transparent"], {}, "png",
     {"scale": 3, "border": 0, "dark": "#102030", "light": None}),
    (["--xdim", "15mil", "--dpi", "600", "--format", "pdf"], {}, "pdf",
     {"xdim": 15 * 0.0254, "dpi": 600}),
    (["--rotate", "90", "--reverse", "--format", "text"], {}, "text",
     {"rotate": 90, "reverse": True}),
]


@pytest.mark.parametrize("args,encode,kind,render", SAME_AS_KEYWORDS,
                         ids=[" ".join(c[0]) for c in SAME_AS_KEYWORDS])
def test_options_as_the_keywords(args, encode, kind, render):
    data = "(01)09521234543213" if encode.get("gs1") else "LOT 42"
    done = run(*args, data)
    assert done.returncode == 0, done.stderr
    assert done.stdout == ecc200.encode(data, **encode).render(kind, **render)


@pytest.mark.parametrize("args,status,says", [
    (["x" * 2400], 1, "144x144"),                        # too long
    (["--gs1", "(01)123"], 1, "(01)"),                   # GS1's rules
    (["--digital-link", "https://id.gs1.org/01/09520123456789"], 1, "(01)"),
    (["--eci", "3", "日本"], 1, ""),                      # not in ISO/IEC 8859-1
    (["--size", "9x9", "A"], 2, "9x9"),                  # no such size
    (["--size", "big", "A"], 2, "size"),
    (["--size", "31", "A"], 2, "from 1 to 30"),
    (["--scale", "0", "A"], 2, "scale 0"),
    (["--eci", "+8", "A"], 2, "eci"),                    # decimal digits only, as the tool
    (["--xdim", "0.4cm", "A"], 2, "xdim 0.4cm"),
    (["--encodation", "morse", "A"], 2, "morse"),
    (["--no-such-option", "A"], 2, "--no-such-option"),
    (["-o", "out.gif", "A"], 2, "out.gif"),
    (["-o", "missing/out.png", "A"], 3, "missing/out.png"),
], ids=lambda v: " ".join(v)[:20] if isinstance(v, list) else "")
def test_exit_statuses_as_the_tool(tmp_path, args, status, says):
    done = run(*args, cwd=tmp_path)
    assert done.returncode == status, done.stderr
    assert says in done.stderr.decode() and done.stdout == b""
    assert list(tmp_path.iterdir()) == []  # nothing written


def test_stdin_that_is_not_utf8_is_refused():
    done = run(input=b"\xff\xfe")
    assert done.returncode == 1 and b"not UTF-8" in done.stderr and done.stdout == b""


def test_terminal_in_colour_unless_no_color(monkeypatch):
    symbol = ecc200.encode("Hello")
    monkeypatch.delenv("NO_COLOR", raising=False)
    out = io.StringIO()
    symbol.terminal(out)
    coloured = out.getvalue()
    lines = coloured.splitlines()
    # A line for two module rows (12 rows and a border of 2 each side: 8
    # lines), each in black on bright white and reset at its end.
    assert len(lines) == 8
    assert all(line.startswith("\x1b[30;107m") and line.endswith("\x1b[0m") for line in lines)
    assert "\x1b" not in symbol.text()
    # The colours asked for, as 24-bit escapes.
    out = io.StringIO()
    symbol.terminal(out, dark="#102030", light="#ffeedd", border=0)
    assert out.getvalue().startswith("\x1b[38;2;16;32;48;48;2;255;238;221m")
    # NO_COLOR set (to anything but empty): the plain half blocks.
    monkeypatch.setenv("NO_COLOR", "1")
    out = io.StringIO()
    symbol.terminal(out)
    assert out.getvalue() == symbol.text() and "█" in out.getvalue()
    monkeypatch.setenv("NO_COLOR", "")
    out = io.StringIO()
    symbol.terminal(out)
    assert out.getvalue() == coloured


def test_terminal_writes_to_stdout_by_default(capsys, monkeypatch):
    monkeypatch.setenv("NO_COLOR", "1")
    ecc200.encode("A").terminal(border=1)
    assert capsys.readouterr().out == ecc200.encode("A").text(border=1)
