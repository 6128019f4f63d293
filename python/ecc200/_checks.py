"""Python's own checks of the options, each naming the option."""

import operator
import re
from typing import Sequence, Tuple


def whole(name: str, value: object, low: int, high: int) -> int:
    # True is 1 to Python, but eci=True or scale=True is a mistake, not ECI 1.
    if isinstance(value, bool):
        raise TypeError(f"{name}: a whole number, not bool")
    if not isinstance(value, int):
        try:
            value = operator.index(value)  # type: ignore[arg-type]
        except TypeError:
            raise TypeError(f"{name}: a whole number, not {type(value).__name__}") from None
    assert isinstance(value, int)
    if not low <= value <= high:
        raise ValueError(f"{name} {value}: runs from {low} to {high}")
    return value


def real(name: str, value: object, low: float, high: float, low_open: bool = False) -> float:
    if isinstance(value, bool) or not isinstance(value, (int, float)):
        raise TypeError(f"{name}: a number, not {type(value).__name__}")
    if not (value > low if low_open else value >= low) or not value <= high:
        raise ValueError(f"{name} {value}: runs from {low} ({'excluded' if low_open else 'included'}) to {high}")
    return float(value)


def boolean(name: str, value: object) -> bool:
    if not isinstance(value, (bool, int)):
        raise TypeError(f"{name}: True or False, not {type(value).__name__}")
    return bool(value)


_COLOUR = re.compile(r"#[0-9a-fA-F]{6}(?:[0-9a-fA-F]{2})?")


def colour(name: str, value: object) -> bytes:
    # "transparent" as the tool and the C interface spell it; None the same.
    if value is None:
        return b"transparent"
    if not isinstance(value, str):
        raise TypeError(f"{name}: '#rrggbb', '#rrggbbaa', 'transparent' or None, not {type(value).__name__}")
    if value.lower() == "transparent":
        return b"transparent"
    if not _COLOUR.fullmatch(value):
        raise ValueError(f"{name} {value!r}: '#rrggbb', '#rrggbbaa', 'transparent' or None")
    return value.encode()


def choice(name: str, value: object, choices: Sequence[str]) -> int:
    if value not in choices:
        raise ValueError(f"{name} {value!r}: one of {', '.join(choices)}")
    assert isinstance(value, str)
    return list(choices).index(value)


def size(size: object) -> Tuple[int, int]:
    if size is None:
        return 0, 0
    rows: object
    cols: object
    if isinstance(size, str):
        r, sep, c = size.lower().partition("x")
        if not (sep and r.isdigit() and c.isdigit()):
            raise ValueError(f"size {size!r}: (rows, cols) or 'ROWSxCOLS', e.g. (16, 48) or '16x48'")
        rows, cols = int(r), int(c)
    elif isinstance(size, (tuple, list)):
        if len(size) != 2:
            raise ValueError(f"size {size!r}: (rows, cols), two numbers")
        rows, cols = size
    else:
        raise TypeError(f"size: (rows, cols) or 'ROWSxCOLS', not {type(size).__name__}")
    return whole("size rows", rows, 8, 144), whole("size cols", cols, 8, 144)

