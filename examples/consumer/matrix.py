# SPDX-License-Identifier: Apache-2.0
"""Prints the symbol of a text as `ecc200 --format matrix TEXT` does, and
saves it as PNG when a second argument names the file."""
import sys

import ecc200

try:
    symbol = ecc200.encode(sys.argv[1])  # str: text (Latin-1, or UTF-8 under ECI 26)
except ecc200.EncodeError as e:
    sys.exit(f"error: {e.message} ({e.code.name})")
sys.stdout.write(symbol.matrix())
if len(sys.argv) > 2:
    symbol.save(sys.argv[2])  # .png or .svg
