# SPDX-License-Identifier: Apache-2.0
"""The README's notebook example; python/tests runs it."""
import io

import ecc200

symbol = ecc200.encode("Hello, world")   # in Jupyter, the last line shows the symbol
symbol                                   # <ecc200.Symbol 16x16, ...>, drawn by _repr_svg_
symbol.rows, symbol.cols                 # (16, 16)
symbol.matrix[0][:4]                     # (1, 0, 1, 0): the top row, 1 dark
symbol.save("hello.png", scale=4)        # kind from the extension: png svg pdf eps pbm txt
symbol.save("label.pdf", xdim=0.4, border=1, dark="#1a237e")   # 0.4 mm a module
buffer = io.BytesIO()
symbol.save(buffer, "svg", light="transparent")   # in memory
with ecc200.Sheet("labels.pdf", sheet="L7160", xdim=0.5) as sheet:  # labels, 21 an A4 page
    sheet.add(symbol, "Hello, world")             # see printing.md, "Sheets of labels"
html = f'<img src="{symbol.data_uri("png")}">'
try:
    ecc200.encode("x" * 2400)
except ecc200.CapacityError as e:
    print(e.needed, e.capacity, e.size)          # 1602 1558 (144, 144)
