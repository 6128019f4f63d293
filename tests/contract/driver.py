#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Runs the table of cases (cases.txt) through every front end, C++, C, the
tool, Python and JavaScript, and compares each front end's outcome with the
table and with the others: the same symbols (size, modules, ECI, structured
append), the same drawing byte for byte, or the same error code and figures.
Each disagreement is reported by case and front end; any fails the run.

    driver.py --cpp BUILD/bin/contract_cpp --c BUILD/bin/contract_c \\
              --tool BUILD/bin/ecc200 --python python3 --node node [--table cases.txt]

Python runs tests/contract/runner.py (ECC200_LIBRARY and PYTHONPATH as for
python/tests), Node tests/contract/runner.mjs against web/package (its lib/
from scripts/build-web.sh). A front end that cannot run fails the run, unless
ECC200_CONTRACT_SKIP names it (comma-separated: cpp, c, tool, python, js),
as builds without it (the sanitizers' for Python and Node) do.
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import cases as table  # noqa: E402

FRONT_ENDS = ("cpp", "c", "tool", "python", "js")


class Unavailable(Exception):
    pass


def run_stream_runner(command, cases, env=None):
    """A runner that reads the case stream on stdin: its outcomes by name."""
    stream = "".join(c.stream_line() + "\n" for c in cases)
    try:
        done = subprocess.run(command, input=stream.encode(), capture_output=True, env=env,
                              check=False)
    except OSError as e:
        raise Unavailable(f"{command[0]}: {e}") from e
    outcomes = {}
    for line in done.stdout.decode("utf-8", "replace").splitlines():
        name, outcome = table.parse_outcome(line)
        outcomes[name] = outcome
    if done.returncode != 0 or not outcomes:
        tail = done.stderr.decode("utf-8", "replace").strip().splitlines()[-5:]
        raise Unavailable(f"{' '.join(command)} exited {done.returncode} after "
                          f"{len(outcomes)} cases: " + " / ".join(tail))
    return outcomes


# ---- the tool: the library's names as its flags, the data on standard input

def _flag(name):
    return "--" + name.replace("_", "-")


# name -> function(value) giving the flags, or None when the tool has no way
# to say it.
def _bool_flag(flag):
    return lambda v: [flag] if v in ("true", "1") else [] if v in ("false", "0") else [flag, v]


TOOL_ENCODE = {
    "scheme": lambda v: ["--encodation", v],
    "shape": lambda v: ["--shape", v],
    "order144": lambda v: ["--144", v],
    "dmre": _bool_flag("--dmre"),
    "gs1": _bool_flag("--gs1"),
    "gs_separator": _bool_flag("--gs-separator"),
    "digital_link": _bool_flag("--digital-link"),
    "reader_init": _bool_flag("--reader-init"),
}
TOOL_RENDER = {
    "reverse": _bool_flag("--reverse"),
    "inline": _bool_flag("--inline"),
    "ansi": _bool_flag("--ansi"),
    "cmyk": _bool_flag("--cmyk"),
    "hri": lambda v: ([] if v in ("none", "false", "0") else ["--hri"] if v in ("true", "1")
                      else ["--hri-place", v]),
    "crop_marks": _bool_flag("--crop-marks"),
}


# The library's names (Encode.h, Render.h): a flag for one of them that the
# tool's --help does not list makes the case one the tool cannot say; any
# other name goes to the tool as --name, to be refused.
LIBRARY_NAMES = {"scheme", "shape", "size", "dmre", "order144", "pads", "gs1", "gs_separator",
                 "digital_link",
                 "eci", "reader_init", "append", "file_id", "format", "module", "xdim", "dpi",
                 "quiet", "fg", "bg", "reverse", "rotate", "dots", "ansi", "inline",
                 "xdim_round", "cmyk", "hri", "caption", "font_size", "label", "label_margin",
                 "profile", "sheet", "rows", "cols", "margin", "gap", "crop_marks"}


class NotSaid(Exception):
    pass


def tool_flags(options, mapping, help_text):
    flags = []
    for name, _, value in options:
        more = mapping.get(name, lambda v, n=name: [_flag(n), v])(value)
        if name in LIBRARY_NAMES and more and not re.search(re.escape(more[0]) + r"\b", help_text):
            raise NotSaid(f"no {more[0]} in --help")
        flags += more
    return flags


def _profile_of(flags):
    return flags[flags.index("--profile") + 1] if "--profile" in flags else None


def tool_profile(encode_flags, render_flags, drawn):
    """The drawing's flags without its --profile, which the tool's one
    --profile (among encode_flags) gives the encoder and the drawing alike: a
    case whose two profiles differ, or that draws without the encoder's, is
    one the tool cannot say."""
    encode, render = _profile_of(encode_flags), _profile_of(render_flags)
    if render != encode and (render is not None or drawn):
        raise NotSaid("the tool's --profile is the encoder's and the drawing's at once")
    if render is None:
        return render_flags
    at = render_flags.index("--profile")
    return render_flags[:at] + render_flags[at + 2:]


def _number(text):
    return text.replace(",", "")


def tool_error(status, message):
    """The outcome of a refusal, from the exit status and the message."""
    if status == 1 and "do not fit" in message:
        figures = {}
        m = re.search(r"need (at least )?([\d,]+) data codewords", message)
        if m:
            figures["needed"] = _number(m.group(2))
            figures["at_least"] = "1" if m.group(1) else "0"
        m = re.search(r"holds ([\d,]+)", message)
        if m:
            figures["capacity"] = _number(m.group(1))
        m = re.search(r"(\d+)x(\d+)", message)
        if m:
            figures["symbol"] = f"{m.group(1)}x{m.group(2)}"
        return {"status": "capacity", "figures": figures, "message": message}
    if status == 1:
        code = "gs1" if re.search(r"\bGS1\b", message) else "charset"
        return {"status": code, "figures": {}, "message": message}
    if status == 2:
        m = (re.search(r"no symbol is (\d+)x(\d+)", message)
             or re.search(r"(\d+) rows and (\d+) columns", message)
             or re.search(r'"(\d+)x(\d+)" names no symbol', message))
        if m and "symbol" in message:
            return {"status": "size_choice", "figures": {"asked": f"{m.group(1)}x{m.group(2)}"},
                    "message": message}
        return {"status": "invalid_option", "figures": {}, "message": message}
    if status == 4:
        return {"status": "render_failed", "figures": {}, "message": message}
    return {"status": "broken", "why": f"exit {status}: {message}"}


def _matrix_symbol(text):
    rows = [r for r in text.splitlines() if r]
    bits = "".join(rows)
    bits += "0" * (-len(bits) % 4)
    hexbits = "".join("%x" % int(bits[i:i + 4], 2) for i in range(0, len(bits), 4))
    return {"size": f"{len(rows)}x{len(rows[0]) if rows else 0}", "modules": hexbits}


def _info_features(text):
    """ECI and structured append of each symbol, from --info."""
    symbols = []
    for block in text.split("\n\n"):
        if not block.strip():
            continue
        eci = re.search(r"^ECI:\s+(\d+)", block, re.M)
        sa = re.search(r"^append:\s+symbol (\d+) of (\d+), file id (\d+),(\d+)", block, re.M)
        symbols.append({"eci": eci.group(1) if eci else "-1",
                        "append": "/".join(sa.groups()[:2]) + "/" + ",".join(sa.groups()[2:])
                        if sa else "-"})
    return symbols


def run_tool_case(tool, case, work, help_text):
    data = os.path.join(work, "data")
    with open(data, "wb") as f:
        for piece, count in case.pieces:
            f.write(piece * count)
    base = [tool] + ([] if case.input.startswith("text") else ["--binary"])
    try:
        base += tool_flags(case.encode, TOOL_ENCODE, help_text)
        render_flags = tool_profile(base, tool_flags(case.render, TOOL_RENDER, help_text),
                                    bool(case.render))
    except NotSaid as e:
        return {"status": "n/a", "why": str(e)}
    sequence = case.input.endswith("-seq")

    def run(args):
        with open(data, "rb") as stdin:
            done = subprocess.run(base + args, stdin=stdin, capture_output=True, check=False)
        message = done.stderr.decode("utf-8", "replace").strip()
        if message.startswith("ecc200: "):
            message = message[len("ecc200: "):]
        return done.returncode, done.stdout, message

    render = "-"
    if case.render:
        status, out, message = run(render_flags + ["-o", "-"])
        if status != 0:
            return tool_error(status, message)
        render = table.digest(out)
    if sequence:
        outdir = tempfile.mkdtemp(dir=work)
        status, _, message = run(["--split", "--format", "matrix", "-o",
                                  os.path.join(outdir, "s.txt")])
        if status != 0:
            return tool_error(status, message)
        files = sorted(os.listdir(outdir), key=lambda n: [int(x) for x in re.findall(r"\d+", n)])
        matrices = []
        for name in files:
            with open(os.path.join(outdir, name), encoding="ascii") as f:
                matrices.append(f.read())
    else:
        status, out, message = run(["--format", "matrix", "-o", "-"])
        if status != 0:
            return tool_error(status, message)
        matrices = [out.decode("ascii")]
    status, out, message = run((["--split"] if sequence else []) + ["--info"])
    if status != 0:
        return tool_error(status, message)
    features = _info_features(out.decode("utf-8", "replace"))
    if len(features) != len(matrices):
        return {"status": "broken", "why": f"--info told {len(features)} symbols, "
                f"--format matrix wrote {len(matrices)}"}
    symbols = [dict(_matrix_symbol(m), **f) for m, f in zip(matrices, features)]
    return {"status": "ok", "symbols": symbols, "render": None if render == "-" else render}


def run_tool(tool, cases):
    if not os.access(tool, os.X_OK):
        raise Unavailable(f"{tool} is not a program")
    help_text = subprocess.run([tool, "--help"], capture_output=True, text=True,
                               check=False).stdout
    outcomes = {}
    with tempfile.TemporaryDirectory(prefix="contract-tool-") as work:
        for case in cases:
            outcomes[case.name] = run_tool_case(tool, case, work, help_text)
    return outcomes


# ---- comparisons

def describe(outcome):
    status = outcome["status"]
    if status == "ok":
        sizes = ",".join(s["size"] for s in outcome["symbols"])
        return f"ok {sizes}" + (f" render {outcome['render']}" if outcome["render"] else "")
    if status in ("n/a", "broken"):
        return f"{status}: {outcome['why']}"
    figures = " ".join(f"{k}={v}" for k, v in sorted(outcome["figures"].items()))
    text = f"{status} {figures}".strip()
    return text + (f" ({outcome['message']})" if outcome.get("message") else "")


def against_table(case, outcome, outcomes):
    """What in outcome breaks the table's line; outcomes: the front end's others."""
    expect = case.expect
    if outcome["status"] != expect["status"]:
        return [f"table says {expect['status']}, got {describe(outcome)}"]
    faults = []
    if expect["status"] != "ok":
        for key in table.EXPECT_ERROR:
            if key in expect and outcome["figures"].get(key) != expect[key]:
                faults.append(f"{key}: table says {expect[key]}, got "
                              f"{outcome['figures'].get(key, 'nothing')}")
        return faults
    symbols = outcome["symbols"]
    if "symbols" in expect and len(symbols) != int(expect["symbols"]):
        faults.append(f"symbols: table says {expect['symbols']}, got {len(symbols)}")
    for key, field, value in (("size", "size", lambda s: s["size"]),
                              ("eci", "eci", lambda s: s["eci"]),
                              ("file_id", "append", lambda s: s["append"].rpartition("/")[2])):
        if key in expect:
            got = sorted({value(s) for s in symbols})
            if got != [expect[key]]:
                faults.append(f"{key}: table says {expect[key]} for every symbol, got "
                              f"{', '.join(got)}")
    other = expect.get("same_render")
    if other:
        theirs = outcomes.get(other, {}).get("render")
        if outcome["render"] is None or outcome["render"] != theirs:
            faults.append(f"drawing {outcome['render']} is not {other}'s ({theirs})")
    return faults


def against_reference(outcome, reference):
    """What differs between two front ends' outcomes of one case."""
    if outcome["status"] != reference["status"]:
        return [f"{describe(outcome)}, not {describe(reference)}"]
    if outcome["status"] == "ok":
        faults = []
        mine, theirs = outcome["symbols"], reference["symbols"]
        if len(mine) != len(theirs):
            return [f"{len(mine)} symbols, not {len(theirs)}"]
        for k, (a, b) in enumerate(zip(mine, theirs), 1):
            for key in ("size", "modules", "eci", "append"):
                if a[key] != b[key]:
                    shown = "modules differ" if key == "modules" else f"{key} {a[key]}, not {b[key]}"
                    faults.append(f"symbol {k}: {shown}")
        if outcome["render"] != reference["render"]:
            faults.append(f"drawing {outcome['render']}, not {reference['render']}")
        return faults
    if outcome["status"] in table.CODES:
        a, b = outcome["figures"], reference["figures"]
        return [f"{k}={a.get(k, 'nothing')}, not {b.get(k, 'nothing')}"
                for k in sorted(set(a) | set(b)) if a.get(k) != b.get(k)]
    return []


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--table", default=os.path.join(HERE, "cases.txt"))
    parser.add_argument("--cpp", help="the C++ runner (contract_cpp)")
    parser.add_argument("--c", help="the C runner (contract_c)")
    parser.add_argument("--tool", help="the tool (ecc200)")
    parser.add_argument("--python", default=sys.executable, help="python3 for runner.py")
    parser.add_argument("--node", default="node", help="node for runner.mjs")
    parser.add_argument("--only", help="cases whose name matches this regular expression")
    args = parser.parse_args()

    try:
        cases = table.read_table(args.table)
    except (OSError, table.TableError) as e:
        print(f"contract: {e}", file=sys.stderr)
        return 2
    if args.only:
        cases = [c for c in cases if re.search(args.only, c.name)]
    skip = {s.strip() for s in os.environ.get("ECC200_CONTRACT_SKIP", "").split(",") if s.strip()}
    unknown = skip - set(FRONT_ENDS)
    if unknown:
        print(f"contract: ECC200_CONTRACT_SKIP names no front end: {', '.join(unknown)}",
              file=sys.stderr)
        return 2

    def stream(command):
        return lambda: run_stream_runner(command, cases)

    launch = {
        "cpp": stream([args.cpp]) if args.cpp else None,
        "c": stream([args.c]) if args.c else None,
        "tool": (lambda: run_tool(args.tool, cases)) if args.tool else None,
        "python": stream([args.python, os.path.join(HERE, "runner.py")]),
        "js": stream([args.node, os.path.join(HERE, "runner.mjs")]),
    }
    results = {}
    failures = []
    for front_end in FRONT_ENDS:
        if front_end in skip:
            print(f"contract: {front_end} skipped (ECC200_CONTRACT_SKIP)")
            continue
        if launch[front_end] is None:
            failures.append(f"{front_end}: cannot run: no --{front_end} given")
            continue
        try:
            results[front_end] = launch[front_end]()
        except Unavailable as e:
            failures.append(f"{front_end}: cannot run: {e}")

    disagreements = 0
    agreed = 0
    unsaid = []
    for case in cases:
        lines = []
        reference_name = next(iter(results), None)
        for front_end, outcomes in results.items():
            outcome = outcomes.get(case.name, {"status": "broken", "why": "no outcome printed"})
            if outcome["status"] == "n/a":
                unsaid.append(f"  {case.name}: {front_end} cannot say it ({outcome['why']})")
                continue
            for fault in against_table(case, outcome, outcomes):
                lines.append(f"  {front_end}: {fault}")
            if front_end != reference_name:
                reference = results[reference_name].get(case.name)
                if reference and reference["status"] != "n/a":
                    for fault in against_reference(outcome, reference):
                        lines.append(f"  {front_end} against {reference_name}: {fault}")
        if lines:
            disagreements += 1
            print(f"case {case.name} (line {case.line_no}):")
            print("\n".join(lines))
        else:
            agreed += 1
    if unsaid:
        print("contract: cases a front end has no way to say (not compared):")
        print("\n".join(unsaid))
    for failure in failures:
        print(f"contract: {failure}")
    ran = ", ".join(results) or "none"
    print(f"contract: {len(cases)} cases through {ran}")
    print(f"{agreed} passed, {disagreements + len(failures)} failed")
    return 1 if disagreements or failures else 0


if __name__ == "__main__":
    sys.exit(main())
