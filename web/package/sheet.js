// SPDX-License-Identifier: Apache-2.0
// Sheets of labels: the library's ecc200_sheet, its PDF gathered in a
// buffer inside the module (src/wasm.cpp) and taken out as it comes.
import M from './load.js';
import { Ecc200Error, errorAt, typeName } from './errors.js';
import { ERR, OUT, heap, inputBuffer, utf8Encoder, word, writeTexts } from './memory.js';
import { DRAWING_NAMES, renderHandles, translate } from './options.js';

// The layout's options, by their JavaScript names; the rest draw the symbols.
const LAYOUT = { sheet: 'sheet', label: 'label', rows: 'rows', cols: 'cols', margin: 'margin',
  gap: 'gap', cropMarks: 'crop_marks' };

/**
 * A sheet of labels in one PDF: add() draws each symbol in the next label,
 * take() hands out the bytes written so far (a page's, once it is full),
 * finish() the rest, the PDF's end included.
 */
export class Sheet {
  constructor(options = {}) {
    const fn = 'Sheet';
    if (typeof options !== 'object' || options === null || Array.isArray(options)) {
      throw new TypeError(`${fn}: options: an object, not ${typeName(options)}`);
    }
    const layout = {}, drawing = {};
    for (const k of Object.keys(options)) (Object.hasOwn(LAYOUT, k) ? layout : drawing)[k] = options[k];
    const render = translate(fn, drawing, DRAWING_NAMES);
    if (render.list.includes('format')) throw new TypeError(`${fn}: option 'format': a sheet is PDF`);
    const handle = renderHandles.get(fn, render, ['format', 'format', 'pdf']);
    const sheetOptions = translate(fn, layout, LAYOUT);
    this.final = [0, 0];
    const layoutHandle = M._ecc200_sheet_options_new();
    this.buffer = M._ecc200_web_buffer_new();
    if (layoutHandle === 0 || this.buffer === 0) throw new Ecc200Error('memory', 'out of memory for a sheet');
    try {
      const { list } = sheetOptions;
      for (let i = 0; i < list.length; i += 3) {
        const [name, value] = writeTexts(list[i + 1], list[i + 2]);
        if (M._ecc200_sheet_options_set(layoutHandle, name, value, ERR) !== 0) {
          throw errorAt(ERR, fn, list.slice(i, i + 3));
        }
      }
      if (M._ecc200_sheet_new(handle, layoutHandle, M._ecc200_web_buffer_sink(), this.buffer, OUT, ERR) !== 0) {
        throw errorAt(ERR, fn, [...sheetOptions.list, ...render.list]);
      }
      this.sheet = word(OUT);
    } catch (e) {
      M._ecc200_web_buffer_free(this.buffer);
      this.buffer = 0;
      throw e;
    } finally {
      M._ecc200_sheet_options_free(layoutHandle);
    }
  }

  /** The symbol centred in the next label; data (string or Uint8Array) what it holds. */
  add(symbol, data = '') {
    if (this.sheet === 0) throw new Ecc200Error('option', 'Sheet.add: the sheet is finished');
    const bytes = typeof data === 'string' ? utf8Encoder.encode(data) : data;
    if (!(bytes instanceof Uint8Array)) {
      throw new TypeError(`Sheet.add: data: a string or a Uint8Array, not ${typeName(data)}`);
    }
    if (typeof symbol?.librarySymbol === 'function') {
      // The library's symbol, which knows its data (and whether they are
      // GS1) for the label's text.
      const library = symbol.librarySymbol();
      const p = inputBuffer(bytes.length);
      heap().set(bytes, p);
      if (M._ecc200_sheet_add(this.sheet, library, bytes.length === 0 ? 0 : p, bytes.length, ERR) !== 0) {
        throw errorAt(ERR, 'Sheet.add');
      }
      return;
    }
    const { rows, cols, modules } = symbol;
    const p = inputBuffer(modules.length + bytes.length);
    const h = heap();
    h.set(modules, p);
    h.set(bytes, p + modules.length);
    if (M._ecc200_sheet_add_modules(this.sheet, p, rows, cols, p + modules.length, bytes.length, ERR) !== 0) {
      throw errorAt(ERR, 'Sheet.add');
    }
  }

  /** The PDF's bytes written since the last take(): whole pages as they fill. */
  take() {
    if (this.buffer === 0) return new Uint8Array(0);
    const p = M._ecc200_web_buffer_data(this.buffer), n = M._ecc200_web_buffer_size(this.buffer);
    const bytes = heap().slice(p, p + n);
    M._ecc200_web_buffer_clear(this.buffer);
    return bytes;
  }

  /** The labels added and the pages written so far. */
  get labels() {
    return this.counts()[0];
  }

  get pages() {
    return this.counts()[1];
  }

  counts() {
    if (this.sheet === 0) return this.final;
    M._ecc200_sheet_counts(this.sheet, OUT, OUT + 4);
    return [word(OUT), word(OUT + 4)];
  }

  /** Ends the PDF: the bytes not yet taken. The sheet is freed. */
  finish() {
    if (this.sheet === 0) throw new Ecc200Error('option', 'Sheet.finish: the sheet is finished');
    try {
      if (M._ecc200_sheet_finish(this.sheet, ERR) !== 0) throw errorAt(ERR, 'Sheet.finish');
      return this.take();
    } finally {
      this.final = this.counts();
      M._ecc200_sheet_free(this.sheet);
      this.sheet = 0;
      M._ecc200_web_buffer_free(this.buffer);
      this.buffer = 0;
    }
  }
}
