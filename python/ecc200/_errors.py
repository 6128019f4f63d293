# SPDX-License-Identifier: Apache-2.0
"""The exceptions: EncodeError (a ValueError) and one subclass a code."""

import enum
from typing import Dict, Optional, Tuple, Type, Union

Size = Tuple[int, int]


class ErrorCode(enum.IntEnum):
    """The codes of ecc200_c.h: ecc200::ErrorCode plus one, then the C interface's own.
    A code this module does not know (a newer library's) is a member named CODE_N."""

    CAPACITY = 1
    SIZE_CHOICE = 2
    RANGE_CHECK = 3
    INTEGER_OVERFLOW = 4
    NOT_MONIC = 5
    KERNEL_UNSUPPORTED = 6
    INVALID_OPTION = 7
    GS1 = 8
    CHARSET = 9
    RENDER_FAILED = 10
    ARGUMENT = 100
    OUT_OF_MEMORY = 101
    INTERNAL = 102

    @classmethod
    def _missing_(cls, value: object) -> "Optional[ErrorCode]":
        if not isinstance(value, int) or isinstance(value, bool):
            return None
        member = int.__new__(cls, value)
        member._name_ = f"CODE_{value}"
        member._value_ = value
        return member


class EncodeError(ValueError):
    """The encoder refused the data or the options: .code (ErrorCode) and .message.

    Each code has its subclass (CapacityError, SizeError, Gs1Error, OptionError,
    CharsetError, RenderError), so `except ecc200.CapacityError:` catches only
    data too long for the symbols allowed."""

    code: ErrorCode
    message: str
    needed: Optional[int]
    needed_at_least: bool
    capacity: Optional[int]
    symbol_size: Optional[Size]
    asked_size: Optional[Size]

    def __new__(cls, code: Union[int, ErrorCode], message: str = "",
                **figures: object) -> "EncodeError":
        if cls is EncodeError:
            cls = _ERROR_CLASSES.get(ErrorCode(code), EncodeError)
        return super().__new__(cls)

    def __init__(self, code: Union[int, ErrorCode], message: str, *,
                 needed: Optional[int] = None, needed_at_least: bool = False,
                 capacity: Optional[int] = None, symbol_size: Optional[Size] = None,
                 asked_size: Optional[Size] = None) -> None:
        self.code = ErrorCode(code)
        super().__init__(f"{message} ({self.code.name})")
        self.message = message
        # The library's figures as numbers (ecc200_error), None where the
        # failure has none.
        self.needed = needed
        self.needed_at_least = needed_at_least
        self.capacity = capacity
        self.symbol_size = symbol_size
        self.asked_size = asked_size

    @property
    def size(self) -> Optional[Size]:
        """The size the failure is about: the largest symbol allowed
        (CapacityError), the size asked for (SizeError); None otherwise."""
        return self.symbol_size if self.code == ErrorCode.CAPACITY else self.asked_size

    def _figures(self) -> Dict[str, object]:
        return {"needed": self.needed, "needed_at_least": self.needed_at_least,
                "capacity": self.capacity, "symbol_size": self.symbol_size,
                "asked_size": self.asked_size}

    def __reduce__(self) -> Tuple[object, Tuple[int, str, Dict[str, object]]]:
        return (_error_of, (int(self.code), self.message, self._figures()))


def _error_of(code: int, message: str, figures: Dict[str, object]) -> EncodeError:
    return EncodeError(code, message, **figures)  # type: ignore[arg-type]


class CapacityError(EncodeError):
    """The data need more data codewords than the largest symbol allowed holds:
    .needed (a lower bound when .needed_at_least), .capacity and .size
    (rows, cols; also .symbol_size) of that symbol."""


class SizeError(EncodeError):
    """A size that names no symbol: .size (rows, cols; also .asked_size)."""


class OptionError(EncodeError):
    """Options the encoder refuses, or that contradict each other."""


class Gs1Error(EncodeError):
    """A GS1 element string that breaks GS1's rules."""


class CharsetError(EncodeError):
    """Text that is not UTF-8, or that the ECI's character set lacks."""


class RenderError(EncodeError):
    """The renderer failed (a drawing library missing or failing)."""


_ERROR_CLASSES: Dict[ErrorCode, Type[EncodeError]] = {
    ErrorCode.CAPACITY: CapacityError,
    ErrorCode.SIZE_CHOICE: SizeError,
    ErrorCode.INVALID_OPTION: OptionError,
    ErrorCode.GS1: Gs1Error,
    ErrorCode.CHARSET: CharsetError,
    ErrorCode.RENDER_FAILED: RenderError,
}

for _class in (ErrorCode, EncodeError, CapacityError, SizeError, OptionError, Gs1Error,
               CharsetError, RenderError):
    _class.__module__ = "ecc200"
