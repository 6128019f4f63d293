// SPDX-License-Identifier: Apache-2.0
// Symbols: the class, its drawings and explanations, and the library's
// symbols behind them. A symbol's size, modules and codewords are copied
// out at once and the library's symbol freed by the next encode; what is
// read later (plan, features, explanation, module map) comes from the
// library's symbol, encoded again from its source when another encode has
// come between.
import M from './load.js';
import { Ecc200Error, errorAt, typeName } from './errors.js';
import { FEATURES, MODULE, NOTE, SEGMENT } from './lib/layout.js';
import { ERR, OUT, cString, heap, heap32, heapU32, heapU8, inputBuffer, latin1Decoder, outArray,
  utf8Decoder, word, writeInput } from './memory.js';
import { DRAWING_NAMES, encodeHandles, renderHandles, translate } from './options.js';

// The library's names of its schemes (ECC200_NAME_SCHEME), by value.
const SCHEMES = [];
for (let v = 0, p; (p = M._ecc200_name(0, v)) !== 0; ++v) SCHEMES.push(cString(p));
const ROLES = ['data', 'pad', 'check'];
const MODULE_KINDS = ['finder', 'clock', 'cornerFill', 'codeword'];

/**
 * What a symbol was made from, to make it again: the data (a string, or
 * bytes of the package's own), whether they are text, the translated
 * options, and whether it was a sequence.
 */
export class Source {
  constructor(fn, data, text, options, sequence) {
    this.fn = fn;
    this.data = data;
    this.text = text;
    this.options = options;
    this.sequence = sequence;
  }

  // The library's symbols, made now: an array of their addresses.
  encode() {
    const n = writeInput(this.data);
    const at = inputBuffer(0);
    const options = encodeHandles.get(this.fn, this.options);
    let status;
    if (this.sequence) {
      status = (this.text ? M._ecc200_encode_text_sequence : M._ecc200_encode_sequence)(at, n, options,
        OUT, OUT + 4, ERR);
    } else {
      status = (this.text ? M._ecc200_encode_text : M._ecc200_encode)(at, n, options, OUT, ERR);
    }
    if (status !== 0) throw errorAt(ERR, this.fn, this.options.list);
    if (!this.sequence) {
      hold(this, 0, [word(OUT)]);
    } else {
      const [array, count] = outArray();
      const symbols = [];
      for (let i = 0; i < count; ++i) symbols.push(heapU32[(array >> 2) + i]);
      hold(this, array, symbols);
    }
    return held.symbols;
  }

  // The library's symbol i, encoded again if another encode came between.
  symbol(i) {
    return (held.source === this ? held.symbols : this.encode())[i];
  }
}

// The library's symbols of the last encode: freed by the next.
let held = { source: null, array: 0, symbols: [] };

function hold(source, array, symbols) {
  if (held.array !== 0) M._ecc200_sequence_free(held.array);
  else if (held.symbols.length === 1) M._ecc200_symbol_free(held.symbols[0]);
  held = { source, array, symbols };
}

// What a drawing method is named, by its format.
const FORMATS = { png: ['format', 'format', 'png'], svg: ['format', 'format', 'svg'],
  pdf: ['format', 'format', 'pdf'], eps: ['format', 'format', 'eps'], pbm: ['format', 'format', 'pbm'],
  text: ['format', 'format', 'text'] };

function renderOptions(fn, options, format) {
  const translated = translate(fn, options, DRAWING_NAMES);
  if (translated.list.includes('format')) {
    throw new TypeError(`${fn}: option 'format': the method chooses the format`);
  }
  return renderHandles.get(fn, translated, FORMATS[format]);
}

/** A symbol drawn as PBM, for a caller (fn) that names itself in refusals. */
export function pbmOf(symbol, options, fn = 'pbm') {
  return render('pbm', symbol.rows, symbol.cols, symbol.modules, options, undefined, fn,
    symbol instanceof Ecc200Symbol ? () => symbol.librarySymbol() : undefined);
}

// The buffer at OUT of the size at OUT + 4, copied out or decoded, and freed.
function takeOutput(decoder) {
  const [p, n] = outArray();
  const bytes = heapU8.subarray(p, p + n);
  const result = decoder === undefined ? bytes.slice() : decoder.decode(bytes);
  M._ecc200_free(p);
  return result;
}

// librarySymbol, when given, makes the library's symbol, whose data the
// human-readable text (hri) shows.
function render(format, rows, cols, modules, options, decoder, fn = format, librarySymbol = undefined) {
  const handle = renderOptions(fn, options, format);
  if (librarySymbol !== undefined && options?.hri !== undefined && options.hri !== false &&
      options.hri !== 'none') {
    if (M._ecc200_render(librarySymbol(), handle, OUT, OUT + 4, ERR) !== 0) throw errorAt(ERR, fn);
    return takeOutput(decoder);
  }
  // Modules transferred elsewhere are 0 long, and cannot be drawn.
  if (modules.length !== rows * cols) {
    throw new Ecc200Error('option',
      `modules: ${modules.length} bytes for a symbol of ${rows} x ${cols} modules`);
  }
  const p = inputBuffer(modules.length);
  heap().set(modules, p);
  if (M._ecc200_render_modules(p, rows, cols, handle, OUT, OUT + 4, ERR) !== 0) throw errorAt(ERR, fn);
  return takeOutput(decoder);
}

// Codewords wait in this pool until first read, when they get an
// ArrayBuffer of their own; the pool is never handed out. Most callers never
// read them, and a fresh ArrayBuffer costs about 1 us here (0.5 to 3 us by
// its size), half the encode of a small symbol.
const POOL_SIZE = 64 * 1024;
let pool = new Uint8Array(POOL_SIZE), poolUsed = 0;

function outOfSymbol(symbol, row, col) {
  return new Ecc200Error('range',
    `module (${row}, ${col}) is outside the ${symbol.rows}x${symbol.cols} symbol`, { row, col });
}

function inSymbol(symbol, row, col) {
  return Number.isInteger(row) && Number.isInteger(col) && row >= 0 && col >= 0 && row < symbol.rows &&
    col < symbol.cols;
}

// A module's hint from the library, through a buffer grown to fit.
let hintAt = 0, hintSize = 0;

function hint(p, row, col) {
  for (;;) {
    const n = M._ecc200_symbol_hint(p, row, col, hintAt, hintSize);
    if (n < hintSize) return utf8Decoder.decode(heap().subarray(hintAt, hintAt + n));
    if (hintAt !== 0) M._free(hintAt);
    hintSize = Math.max(256, n + 1);
    hintAt = M._malloc(hintSize);
    if (hintAt === 0) throw new Ecc200Error('memory', 'out of memory for a hint');
  }
}

/**
 * One Data Matrix symbol, read-only: its size, modules and codewords are
 * getters over private fields. The modules (at once) and the codewords
 * (when first read) are copied into ArrayBuffers of the symbol's own, so
 * that either may be transferred (to a worker) without touching another
 * symbol.
 */
export class Ecc200Symbol {
  #rows;
  #cols;
  #modules;
  #codewords;
  #pooled;
  #dataCount;
  #dataUsed;
  #source;
  #index;
  #plan;
  #features;
  #moduleMap;

  constructor(source, index, p) {
    const rows = M._ecc200_symbol_rows(p), cols = M._ecc200_symbol_cols(p), n = rows * cols;
    const modules = M._ecc200_symbol_modules(p);
    const codewords = M._ecc200_symbol_codewords(p, OUT, OUT + 4);
    heap();  // after the calls, which may have grown the memory
    const h = heapU32, count = h[OUT >> 2];
    this.#rows = rows;
    this.#cols = cols;
    this.#modules = heapU8.slice(modules, modules + n);
    if (count > POOL_SIZE - poolUsed) {
      pool = new Uint8Array(POOL_SIZE);
      poolUsed = 0;
    }
    this.#codewords = pool.subarray(poolUsed, poolUsed + count);
    this.#codewords.set(heapU8.subarray(codewords, codewords + count));
    poolUsed += count;
    this.#pooled = true;
    this.#dataCount = h[(OUT + 4) >> 2];
    this.#dataUsed = M._ecc200_symbol_data_used(p);
    this.#source = source;
    this.#index = index;
  }

  get rows() {
    return this.#rows;
  }

  get cols() {
    return this.#cols;
  }

  get modules() {
    return this.#modules;
  }

  get codewords() {
    if (this.#pooled) {
      this.#codewords = this.#codewords.slice();
      this.#pooled = false;
    }
    return this.#codewords;
  }

  get dataCodewords() {
    return this.codewords.subarray(0, this.#dataCount);
  }

  get checkCodewords() {
    return this.codewords.subarray(this.#dataCount);
  }

  get dataUsed() {
    return this.#dataUsed;
  }

  #symbol() {
    return this.#source.symbol(this.#index);
  }

  /** @internal The library's symbol (its address), made again if need be. */
  librarySymbol() {
    return this.#symbol();
  }

  /** The runs of schemes, in input order. */
  get plan() {
    if (this.#plan === undefined) {
      const at = M._ecc200_symbol_plan(this.#symbol(), OUT);
      const count = word(OUT), h = heap32, plan = [];
      for (let i = 0, q = at; i < count; ++i, q += SEGMENT.size) {
        plan.push(Object.freeze({ scheme: SCHEMES[h[(q + SEGMENT.scheme) >> 2]],
          begin: h[(q + SEGMENT.begin) >> 2], end: h[(q + SEGMENT.end) >> 2],
          firstCodeword: h[(q + SEGMENT.first_codeword) >> 2], endCodeword: h[(q + SEGMENT.end_codeword) >> 2] }));
      }
      this.#plan = Object.freeze(plan);
    }
    return this.#plan;
  }

  /** What the symbol carries besides its data. */
  get features() {
    if (this.#features === undefined) {
      const p = M._ecc200_symbol_features(this.#symbol());
      heap();
      const f = (field) => heap32[(p + FEATURES[field]) >> 2];
      const append = f('append_count') === 0 ? null : Object.freeze({ index: f('append_index'),
        count: f('append_count'), fileId1: f('append_file_id1'), fileId2: f('append_file_id2') });
      this.#features = Object.freeze({ gs1: f('gs1') !== 0, eci: f('eci') < 0 ? null : f('eci'), append,
        readerInit: f('reader_init') !== 0, macro: f('macro'), eciChosen: f('eci_chosen') !== 0 });
    }
    return this.#features;
  }

  /**
   * What every module is, row by row: { kind: 'finder', 'clock',
   * 'cornerFill' or 'codeword', codeword (from 1) and bit (1, the most
   * significant, to 8) of a codeword's module, else 0 }.
   */
  get moduleMap() {
    if (this.#moduleMap === undefined) {
      const at = M._ecc200_symbol_module_map(this.#symbol(), OUT);
      if (at === 0) throw new Ecc200Error('memory', 'out of memory for the module map');
      const count = word(OUT), h = heap32, map = new Array(count);
      for (let i = 0, q = at; i < count; ++i, q += MODULE.size) {
        map[i] = Object.freeze({ kind: MODULE_KINDS[h[(q + MODULE.kind) >> 2]],
          codeword: h[(q + MODULE.codeword) >> 2], bit: h[(q + MODULE.bit) >> 2] });
      }
      this.#moduleMap = Object.freeze(map);
    }
    return this.#moduleMap;
  }

  dark(row, col) {
    if (!inSymbol(this, row, col)) throw outOfSymbol(this, row, col);
    return this.modules[row * this.cols + col] !== 0;
  }

  // inline: the <svg> element alone, without the XML prolog, for HTML.
  svg(options) {
    const inline = options?.inline;
    if (inline !== undefined && typeof inline !== 'boolean') {
      throw new TypeError(`svg: inline: true or false, not ${typeName(inline)}`);
    }
    const rest = inline === undefined ? options : { ...options, inline: undefined };
    const text = render('svg', this.rows, this.cols, this.modules, rest, utf8Decoder, 'svg',
      () => this.#symbol());
    return inline ? text.slice(text.indexOf('<svg')) : text;
  }

  png(options) {
    return render('png', this.rows, this.cols, this.modules, options, undefined, 'png',
      () => this.#symbol());
  }

  pdf(options) {
    return render('pdf', this.rows, this.cols, this.modules, options, undefined, 'pdf',
      () => this.#symbol());
  }

  eps(options) {
    return render('eps', this.rows, this.cols, this.modules, options, latin1Decoder, 'eps',
      () => this.#symbol());
  }

  pbm(options) {
    return pbmOf(this, options);
  }

  text(options) {
    return render('text', this.rows, this.cols, this.modules, options, utf8Decoder, 'text',
      () => this.#symbol());
  }

  /** What every codeword stands for, and what every module is. */
  explain() {
    const symbol = this;
    const at = () => this.#symbol();
    if (M._ecc200_symbol_explain(at(), OUT, OUT + 4, ERR) !== 0) throw errorAt(ERR, 'explain');
    const [notes, count] = outArray();
    const h = heap32, value = this.codewords, codewords = [];
    for (let k = 0, q = notes; k < count; ++k, q += NOTE.size) {
      codewords.push({
        index: k,
        value: value[k],
        role: ROLES[h[(q + NOTE.role) >> 2]],
        meaning: cString(heapU32[(q + NOTE.meaning) >> 2]),
        begin: h[(q + NOTE.begin) >> 2],
        end: h[(q + NOTE.end) >> 2],
      });
    }
    return {
      codewords,
      hint(row, col) {
        if (!inSymbol(symbol, row, col)) throw outOfSymbol(symbol, row, col);
        return hint(at(), row, col);
      },
      svg(options) {
        const handle = renderOptions('explain().svg', options, 'svg');
        if (M._ecc200_render_explain(at(), handle, OUT, OUT + 4, ERR) !== 0) {
          throw errorAt(ERR, 'explain().svg');
        }
        return takeOutput(utf8Decoder);
      },
    };
  }
}
