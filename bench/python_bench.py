#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""What a call of the Python package costs, against the bare ctypes call of
ecc200_encode_text beneath it (NULL options). Run by hand, on quiet cores:

    ECC200_LIBRARY=$PWD/build/lib/libecc200.so.1 PYTHONPATH=python \\
        taskset -c 12 python3 bench/python_bench.py [--profile NAME]

Prints the best of several rounds, in microseconds a call. --profile NAME
runs one case under cProfile and prints its top functions."""

import argparse
import cProfile
import ctypes
import pstats
import sys
import timeit
from typing import Callable, Dict

import ecc200
from ecc200 import _native

TEXT = "Hello, world"
SYMBOL = ecc200.encode(TEXT)


def bare() -> None:
    """ecc200_encode_text with NULL options, the symbol freed: the floor."""
    data = TEXT.encode()
    handle = ctypes.c_void_p()
    error = _native.Error()
    if _native.lib.ecc200_encode_text(data, len(data), None, ctypes.byref(handle),
                                      ctypes.byref(error)) != 0:
        raise RuntimeError(error.message)
    _native.lib.ecc200_symbol_free(handle)


CASES: Dict[str, Callable[[], object]] = {
    "bare ctypes ecc200_encode_text": bare,
    "encode('Hello, world')": lambda: ecc200.encode(TEXT),
    "encode(b'Hello, world')": lambda: ecc200.encode(b"Hello, world"),
    "encode('HELLO WORLD', scheme='c40', size=(16,16))":
        lambda: ecc200.encode("HELLO WORLD", scheme="c40", size=(16, 16)),
    "symbol.png()": SYMBOL.png,
    "symbol.svg()": SYMBOL.svg,
    "symbol.png(scale=4, border=1)": lambda: SYMBOL.png(scale=4, border=1),
}


def main() -> int:
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--profile", metavar="NAME", help="a case's name, or a part of it")
    parser.add_argument("--rounds", type=int, default=7)
    args = parser.parse_args()
    if args.profile:
        name = next((n for n in CASES if args.profile in n), None)
        if name is None:
            parser.error(f"--profile: no case {args.profile!r}; one of {', '.join(CASES)}")
        call = CASES[name]
        profile = cProfile.Profile()
        profile.runcall(lambda: [call() for _ in range(20000)])
        pstats.Stats(profile).sort_stats("tottime").print_stats(18)
        return 0
    print(f"ecc200 {_native.version()}, Python {sys.version.split()[0]}")
    for name, call in CASES.items():
        timer = timeit.Timer(call)
        number, _ = timer.autorange()
        best = min(timer.repeat(args.rounds, number)) / number
        print(f"{best * 1e6:9.2f} µs  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
