// ecc200: Data Matrix ECC200 symbols (ISO/IEC 16022) from the project's C++
// encoder and renderer, built to WebAssembly, ready at import (top-level
// await). Options are checked here, before the module sees them (TypeError,
// RangeError); the encoder's refusals are Ecc200Errors with the library's
// message and figures. index.d.ts documents the interface.
import createEcc200 from './lib/ecc200_wasm.js';
import { convert, convertsHere } from './charsets.js';

const wasmUrl = new URL('./lib/ecc200_wasm.wasm', import.meta.url);
const isNode = typeof process === 'object' && process.versions != null &&
  typeof process.versions.node === 'string';

// The wasm's bytes: read from the file under Node, fetched elsewhere.
async function wasmBytes() {
  if (isNode && wasmUrl.protocol === 'file:') {
    const { readFile } = await import('node:fs/promises');
    return readFile(wasmUrl);
  }
  const response = await fetch(wasmUrl);
  if (!response.ok) {
    throw new Error(`ecc200: ${wasmUrl} could not be fetched (HTTP ${response.status})`);
  }
  return response.arrayBuffer();
}

// The loader has no way to report a module that the engine cannot compile:
// validated here first, such a module gives an error, not a wait forever.
const wasm = await wasmBytes();
if (!WebAssembly.validate(wasm)) {
  throw new Error('ecc200: this JavaScript engine cannot run the module, which needs ' +
    'WebAssembly exception handling (Node.js 18 or later, current browsers)');
}
const M = await createEcc200({ wasm });

const utf8Encoder = new TextEncoder();
const utf8Decoder = new TextDecoder();
const latin1Decoder = new TextDecoder('latin1');

// The memory's views, made again when the memory has grown.
let heapU8 = M.HEAPU8;
let heap32 = M.HEAP32;
// Growing the memory detaches the old buffer, whose views then read 0 long.
function heap() {
  if (heapU8.length === 0) {
    heapU8 = M.HEAPU8;
    heap32 = M.HEAP32;
  }
  return heapU8;
}

const SCHEMES = ['auto', 'ascii', 'c40', 'text', 'x12', 'edifact', 'base256'];
const SHAPES = ['square', 'rectangle', 'any'];
const ROLES = ['data', 'pad', 'check'];
// ErrorCode in ByteArray.h, by number; 101 and 102 are the binding's own.
const ERROR_CODES = ['capacity', 'size', 'range', 'overflow', 'monic', 'kernel', 'option', 'gs1',
  'charset', 'render'];
const FIGURES = ['needed', 'neededAtLeast', 'capacity', 'symbolRows', 'symbolCols', 'askedRows',
  'askedCols', 'row', 'col'];
const FORMAT = { png: 0, svg: 1, pdf: 2, eps: 3, pbm: 4, text: 5, matrix: 6 };

// Flags of ecc_encode (web/src/binding.cpp).
const TEXT = 1, SEQUENCE = 2, DMRE = 4, GS1 = 8, READER_INIT = 16, PADS_PLAIN = 32,
  ORDER_COMPAT = 64, GS_SEPARATOR = 128;

/** A failure the encoder or the renderer reports. */
export class Ecc200Error extends Error {
  constructor(code, message, figures = {}) {
    super(message);
    this.name = 'Ecc200Error';
    this.code = code;
    Object.assign(this, figures);
  }
}

function lastError() {
  heap();
  const p = M._ecc_error() >> 2;
  const number = heap32[p];
  const figures = {};
  for (let i = 0; i < FIGURES.length; ++i) {
    const v = heap32[p + 1 + i];
    if (i === 1) {
      if (heap32[p + 1] !== -1) figures.neededAtLeast = v !== 0;
    } else if (v !== -1) {
      figures[FIGURES[i]] = v;
    }
  }
  const message = utf8Decoder.decode(heapU8.subarray(heap32[p + 10], heap32[p + 10] + heap32[p + 11]));
  const code = ERROR_CODES[number] ?? (number === 101 ? 'memory' : 'internal');
  return new Ecc200Error(code, message, figures);
}

// ---------------------------------------------------------------------------
// Checks of the options, before they reach the module.

function typeName(v) {
  return v === null ? 'null' : Array.isArray(v) ? 'array' : typeof v;
}

function checkInt(name, v, low, high) {
  if (typeof v !== 'number' || !Number.isInteger(v)) {
    throw new TypeError(`${name}: a whole number, not ${Number.isFinite(v) ? v : typeName(v)}`);
  }
  if (v < low || v > high) throw new RangeError(`${name} ${v}: runs from ${low} to ${high}`);
  return v;
}

function checkReal(name, v, low, high) {
  if (typeof v !== 'number' || Number.isNaN(v)) throw new TypeError(`${name}: a number, not ${typeName(v)}`);
  if (!(v > low && v <= high)) throw new RangeError(`${name} ${v}: above ${low}, at most ${high}`);
  return v;
}

function checkBool(name, v) {
  if (typeof v !== 'boolean') throw new TypeError(`${name}: true or false, not ${typeName(v)}`);
  return v;
}

function checkChoice(name, v, choices) {
  if (typeof v !== 'string') throw new TypeError(`${name}: a string, not ${typeName(v)}`);
  const i = choices.indexOf(v);
  if (i < 0) throw new RangeError(`${name} '${v}': one of ${choices.join(', ')}`);
  return i;
}

// The options' own enumerable properties, each read once, in an object of
// no prototype: an option inherited ({__proto__: {gs1: true}}, or a
// property added to Object.prototype) is no option.
function checkObject(name, v) {
  if (v === undefined || v === null) return Object.create(null);
  if (typeof v !== 'object' || Array.isArray(v)) throw new TypeError(`${name}: an object, not ${typeName(v)}`);
  const own = Object.create(null);
  for (const key of Object.keys(v)) own[key] = v[key];
  return own;
}

function checkNames(what, options, known) {
  for (const key of Object.keys(options)) {
    if (!known.includes(key)) {
      throw new TypeError(`${what} has no option '${key}'; they are ${known.join(', ')}`);
    }
  }
}

const ENCODE_OPTIONS = ['scheme', 'shape', 'size', 'dmre', 'gs1', 'gs_separator', 'eci',
  'reader_init', 'append', 'pads', 'order144'];
// A sequence numbers its symbols itself: a file id, no position.
const SEQUENCE_OPTIONS = ENCODE_OPTIONS.map((name) => (name === 'append' ? 'file_id' : name));

// The arguments of ecc_encode after the input's length: flags, scheme,
// shape, rows, cols, eci, append index, count, file id 1 and 2.
function encodeArguments(options, sequence) {
  if (options === undefined) return [sequence ? SEQUENCE : 0, 0, 0, 0, 0, -1, 0, 0, 0, 0];
  const o = checkObject('options', options);
  checkNames(sequence ? 'encodeSequence' : 'encode', o, sequence ? SEQUENCE_OPTIONS : ENCODE_OPTIONS);
  let flags = sequence ? SEQUENCE : 0;
  const scheme = o.scheme === undefined ? 0 : checkChoice('scheme', o.scheme, SCHEMES);
  const shape = o.shape === undefined ? 0 : checkChoice('shape', o.shape, SHAPES);
  let rows = 0, cols = 0;
  if (o.size !== undefined && o.size !== null) {
    let size = o.size;
    if (typeof size === 'string') {
      const m = /^(\d+)[xX](\d+)$/.exec(size);
      if (!m) throw new RangeError(`size '${size}': [rows, cols] or 'ROWSxCOLS', e.g. [16, 48] or '16x48'`);
      size = [Number(m[1]), Number(m[2])];
    }
    if (!Array.isArray(size)) throw new TypeError(`size: [rows, cols] or 'ROWSxCOLS', not ${typeName(size)}`);
    if (size.length !== 2) throw new RangeError(`size: [rows, cols], two numbers, not ${size.length}`);
    rows = checkInt('size rows', size[0], 8, 144);
    cols = checkInt('size cols', size[1], 8, 144);
  }
  if (o.dmre !== undefined && checkBool('dmre', o.dmre)) flags |= DMRE;
  if (o.gs1 !== undefined && checkBool('gs1', o.gs1)) flags |= GS1;
  if (o.gs_separator !== undefined && checkBool('gs_separator', o.gs_separator)) flags |= GS_SEPARATOR;
  if (o.reader_init !== undefined && checkBool('reader_init', o.reader_init)) flags |= READER_INIT;
  if (o.pads !== undefined && checkChoice('pads', o.pads, ['iso', 'plain']) === 1) flags |= PADS_PLAIN;
  if (o.order144 !== undefined && checkChoice('order144', o.order144, ['iso', 'compat']) === 1) {
    flags |= ORDER_COMPAT;
  }
  const eci = o.eci === undefined || o.eci === null ? -1 : checkInt('eci', o.eci, 0, 999999);
  let index = 0, count = 0, id1 = 0, id2 = 0;
  if (o.append !== undefined && o.append !== null) {
    const a = o.append;
    if (!Array.isArray(a)) throw new TypeError(`append: [index, count] or [index, count, fileId1, fileId2], not ${typeName(a)}`);
    if (a.length !== 2 && a.length !== 4) {
      throw new RangeError(`append: [index, count] or [index, count, fileId1, fileId2], not ${a.length} numbers`);
    }
    count = checkInt('append count', a[1], 2, 16);
    index = checkInt('append index', a[0], 1, count);
    if (a.length === 4) {
      id1 = checkInt('append fileId1', a[2], 1, 254);
      id2 = checkInt('append fileId2', a[3], 1, 254);
    }
  }
  if (o.file_id !== undefined && o.file_id !== null) {
    const f = o.file_id;
    if (!Array.isArray(f)) throw new TypeError(`file_id: [id1, id2], not ${typeName(f)}`);
    if (f.length !== 2) throw new RangeError(`file_id: [id1, id2], two numbers, not ${f.length}`);
    id1 = checkInt('file_id id1', f[0], 1, 254);
    id2 = checkInt('file_id id2', f[1], 1, 254);
  }
  return [flags, scheme, shape, rows, cols, eci, index, count, id1, id2];
}

// Up to this length a loop writes ASCII faster than TextEncoder.encodeInto.
const SHORT = 24;

// The module's input buffer: its address holds until a larger one is asked
// for, so the module is asked only then.
let bufferAt = M._ecc_buffer(4096), bufferSize = 4096;

function inputBuffer(n) {
  if (n > bufferSize) {
    bufferAt = M._ecc_buffer(n);
    bufferSize = n;
  }
  return bufferAt;
}

// Writes the data into the module's input buffer: its length, and whether
// it is text.
function writeInput(data) {
  if (typeof data === 'string') {
    // Three bytes a UTF-16 unit at most.
    const p = inputBuffer(data.length * 3);
    if (data.length <= SHORT) {
      // A short text in ASCII is written byte by byte: cheaper than the
      // encoder's call and the view it needs.
      const h = heap();
      let i = 0;
      for (let c; i < data.length && (c = data.charCodeAt(i)) < 0x80; ++i) h[p + i] = c;
      if (i === data.length) return i;
    }
    const { read, written } = utf8Encoder.encodeInto(data, heap().subarray(p, p + data.length * 3));
    if (read !== data.length) throw new Error('ecc200: the text did not fit the input buffer');
    return written;
  }
  if (data instanceof Uint8Array) {
    const p = inputBuffer(data.length);
    heap().set(data, p);
    return data.length;
  }
  throw new TypeError(`data: a string or a Uint8Array, not ${typeName(data)}`);
}

// Where a symbol came from: the data (a string, or bytes of the package's
// own), the arguments, and the encode whose results the module still holds,
// or not.
class Source {
  constructor(data, args) {
    this.data = data;
    this.args = args;
    this.serial = encodes;
  }

  // Writes the data into the input buffer again: its length.
  write() {
    return writeInput(this.data);
  }

  // Makes the module hold this source's symbols again.
  current() {
    if (this.serial === encodes) return;
    if (encodeWith(this.write(), this.args) < 0) throw lastError();
    this.serial = encodes;
  }
}

// The encodes so far: the module holds the symbols of the last one.
let encodes = 0;

function encodeWith(n, a) {
  ++encodes;
  return M._ecc_encode(n, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9]);
}

// The source whose explanation the module holds, and which symbol.
let explainedSource = null, explainedIndex = -1;

function explainIn(source, index) {
  if (explainedSource === source && explainedIndex === index) return;
  const n = source.write();
  if (M._ecc_explain(index, n, ...source.args) < 0) throw lastError();
  explainedSource = source;
  explainedIndex = index;
}

function output(length) {
  const p = M._ecc_output();
  return heap().subarray(p, p + length);
}

// ---------------------------------------------------------------------------
// Drawing

const RENDER_OPTIONS = ['scale', 'xdim', 'dpi', 'quiet', 'dark', 'light', 'reverse', 'rotate', 'dots'];
const COLOUR = /^#([0-9a-fA-F]{6})([0-9a-fA-F]{2})?$/;

// 'transparent' (any case) as the tool spells it, and null, are the
// library's transparent: white of alpha 0.
const TRANSPARENT = 0xffffff00;

function colour(name, v, fallback) {
  if (v === undefined) return fallback;
  if (v === null) return TRANSPARENT;
  if (typeof v !== 'string') {
    throw new TypeError(`${name}: '#rrggbb', '#rrggbbaa', 'transparent' or null, not ${typeName(v)}`);
  }
  if (v.toLowerCase() === 'transparent') return TRANSPARENT;
  const m = COLOUR.exec(v);
  if (!m) throw new RangeError(`${name} '${v}': '#rrggbb', '#rrggbbaa', 'transparent' or null`);
  return parseInt(m[1] + (m[2] ?? 'ff'), 16);
}

function render(rows, cols, modules, format, options) {
  const o = checkObject('options', options);
  checkNames('the drawing', o, RENDER_OPTIONS);
  const scale = o.scale === undefined || o.scale === null ? 8 : checkInt('scale', o.scale, 1, 1000);
  const xdim = o.xdim === undefined || o.xdim === null ? 0 : checkReal('xdim', o.xdim, 0, 100);
  const dpi = o.dpi === undefined || o.dpi === null ? 0 : checkInt('dpi', o.dpi, 1, 100000);
  const quiet = o.quiet === undefined ? 2 : checkInt('quiet', o.quiet, 0, 100);
  const dark = colour('dark', o.dark, 0x000000ff);
  const light = colour('light', o.light, 0xffffffff);
  const reverse = o.reverse === undefined ? false : checkBool('reverse', o.reverse);
  let rotate = 0;
  if (o.rotate !== undefined) {
    rotate = checkInt('rotate', o.rotate, 0, 270);
    if (rotate % 90 !== 0) throw new RangeError(`rotate ${rotate}: 0, 90, 180 or 270 degrees`);
  }
  const dots = o.dots === undefined || o.dots === null ? 0 : checkReal('dots', o.dots, 0, 1);
  const p = inputBuffer(modules.length);
  // Modules transferred elsewhere are 0 long, and cannot be read.
  if (modules.length > 0) heap().set(modules, p);
  // The modules' own length: the renderer refuses one that is not rows * cols.
  const n = M._ecc_render(modules.length, rows, cols, format, scale, xdim, dpi, quiet, dark, light,
    reverse ? 1 : 0, rotate, dots);
  if (n < 0) throw lastError();
  return output(n);
}

// ---------------------------------------------------------------------------
// Symbols

// Codewords wait in this pool until first read, when they get an
// ArrayBuffer of their own; the pool is never handed out. Most callers never
// read them, and a fresh ArrayBuffer costs about 1 us here (0.5 to 3 us by
// its size), half the encode of a small symbol.
const POOL_SIZE = 64 * 1024;
let pool = new Uint8Array(POOL_SIZE), poolUsed = 0;

/**
 * One Data Matrix symbol, read-only: its size, modules and codewords are
 * getters over private fields. The modules (at once) and the codewords
 * (when first read) are copied into ArrayBuffers of the symbol's own, so
 * that either may be transferred (to a worker) without touching another
 * symbol.
 */
class Ecc200Symbol {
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

  constructor(source, index) {
    const p = M._ecc_symbol(index) >> 2;
    heap();  // after the call, which may have grown the memory
    const h = heap32;
    const rows = h[p], cols = h[p + 1], at = h[p + 2], n = rows * cols;
    this.#rows = rows;
    this.#cols = cols;
    this.#modules = heapU8.slice(at, at + n);
    const count = h[p + 3];
    if (count > POOL_SIZE - poolUsed) {
      pool = new Uint8Array(POOL_SIZE);
      poolUsed = 0;
    }
    this.#codewords = pool.subarray(poolUsed, poolUsed + count);
    this.#codewords.set(heapU8.subarray(at + n, at + n + count));
    poolUsed += count;
    this.#pooled = true;
    this.#dataCount = h[p + 4];
    this.#dataUsed = h[p + 5];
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

  #details() {
    this.#source.current();
    const p = M._ecc_details(this.#index) >> 2;
    heap();
    const h = heap32;
    const append = h[p + 3] === 0 ? null
      : Object.freeze({ index: h[p + 2], count: h[p + 3], fileId1: h[p + 4], fileId2: h[p + 5] });
    this.#features = Object.freeze({
      gs1: h[p] !== 0,
      eci: h[p + 1] < 0 ? null : h[p + 1],
      append,
      readerInit: h[p + 6] !== 0,
      macro: h[p + 7],
      eciChosen: h[p + 8] !== 0,
    });
    const plan = [];
    for (let i = 0, q = p + 10; i < h[p + 9]; ++i, q += 5) {
      plan.push(Object.freeze({ scheme: SCHEMES[h[q]], begin: h[q + 1], end: h[q + 2],
        firstCodeword: h[q + 3], endCodeword: h[q + 4] }));
    }
    this.#plan = Object.freeze(plan);
  }

  /** The runs of schemes, in input order. */
  get plan() {
    if (this.#plan === undefined) this.#details();
    return this.#plan;
  }

  /** What the symbol carries besides its data. */
  get features() {
    if (this.#features === undefined) this.#details();
    return this.#features;
  }

  dark(row, col) {
    if (!Number.isInteger(row) || !Number.isInteger(col) || row < 0 || col < 0 || row >= this.rows ||
        col >= this.cols) {
      throw new Ecc200Error('range',
        `module (${row}, ${col}) is outside the ${this.rows}x${this.cols} symbol`, { row, col });
    }
    return this.modules[row * this.cols + col] !== 0;
  }

  svg(options) {
    return utf8Decoder.decode(render(this.rows, this.cols, this.modules, FORMAT.svg, options));
  }

  png(options) {
    return render(this.rows, this.cols, this.modules, FORMAT.png, options).slice();
  }

  pdf(options) {
    return render(this.rows, this.cols, this.modules, FORMAT.pdf, options).slice();
  }

  eps(options) {
    return latin1Decoder.decode(render(this.rows, this.cols, this.modules, FORMAT.eps, options));
  }

  pbm(options) {
    return render(this.rows, this.cols, this.modules, FORMAT.pbm, options).slice();
  }

  text(options) {
    return utf8Decoder.decode(render(this.rows, this.cols, this.modules, FORMAT.text, options));
  }

  /** What every codeword stands for, and what every module is. */
  explain() {
    const source = this.#source, index = this.#index;
    explainIn(source, index);
    const n = this.codewords.length;
    const p = M._ecc_explained_codewords() >> 2;
    heap();
    const h = heap32;
    const text = output(h[p + (n - 1) * 5 + 3] + h[p + (n - 1) * 5 + 4]);
    const codewords = [];
    for (let k = 0, q = p; k < n; ++k, q += 5) {
      codewords.push({
        index: k,
        value: this.codewords[k],
        role: ROLES[h[q]],
        meaning: utf8Decoder.decode(text.subarray(h[q + 3], h[q + 3] + h[q + 4])),
        begin: h[q + 1],
        end: h[q + 2],
      });
    }
    const rows = this.rows, cols = this.cols;
    return {
      codewords,
      hint(row, col) {
        checkInt('row', row, 0, rows - 1);
        checkInt('col', col, 0, cols - 1);
        explainIn(source, index);
        return utf8Decoder.decode(output(M._ecc_hint(row, col)));
      },
      svg(options) {
        const o = checkObject('options', options);
        checkNames('the explanation', o, ['scale', 'quiet']);
        const scale = o.scale === undefined ? 16 : checkInt('scale', o.scale, 12, 1000);
        const quiet = o.quiet === undefined ? 2 : checkInt('quiet', o.quiet, 1, 100);
        explainIn(source, index);
        const length = M._ecc_explained_svg(scale, quiet);
        if (length < 0) throw lastError();
        return utf8Decoder.decode(output(length));
      },
    };
  }
}

function hex(code) {
  return code.toString(16).toUpperCase().padStart(4, '0');
}

// Half of a surrogate pair without the other half: a string may hold one,
// Unicode text may not (TextEncoder would write U+FFFD in its place).
const LONE_SURROGATE = /[\uD800-\uDBFF](?![\uDC00-\uDFFF])|(?<![\uD800-\uDBFF])[\uDC00-\uDFFF]/;
const wellFormed = typeof String.prototype.isWellFormed === 'function'
  ? (text) => text.isWellFormed() : (text) => !LONE_SURROGATE.test(text);

// Refuses a text with a lone surrogate, naming its place as a character
// (from 1, a pair one character), as a character the ECI's set lacks is.
function checkUnicode(text) {
  if (wellFormed(text)) return;
  const at = LONE_SURROGATE.exec(text).index;
  let index = 1;
  for (const _ of text.slice(0, at)) ++index;
  throw new Ecc200Error('charset',
    `character ${index} (U+${hex(text.charCodeAt(at))}, a lone surrogate) is not Unicode text`);
}

// Data longer than the input buffer holds at first are asked about before
// they are copied or converted: those that cannot fit are refused by their
// size (a string of n UTF-16 units has n / 2 characters at the least).
const CHECKED_FROM = 4096;

function checkSize(data, args) {
  const n = typeof data === 'string' ? Math.ceil(data.length / 2) : data.byteLength;
  if (typeof n !== 'number' || n <= CHECKED_FROM) return;
  if (M._ecc_check_size(n, args[0], args[1], args[2], args[3], args[4], args[5], args[6], args[7],
    args[8], args[9]) < 0) {
    throw lastError();
  }
}

function run(data, options, sequence) {
  const args = encodeArguments(options, sequence);
  checkSize(data, args);
  let converted = null;
  if (typeof data !== 'string' && !(data instanceof Uint8Array)) {
    if (!(data instanceof ArrayBuffer || ArrayBuffer.isView(data))) {
      throw new TypeError(`data: a string or a Uint8Array, not ${typeName(data)}`);
    }
    data = converted = data instanceof ArrayBuffer ? new Uint8Array(data.slice(0))
      : new Uint8Array(data.buffer.slice(data.byteOffset, data.byteOffset + data.byteLength));
  }
  if (typeof data === 'string') {
    checkUnicode(data);
    const eci = args[5];
    if (eci >= 0 && convertsHere(eci)) {
      // Converted here, then encoded as bytes under the ECI.
      const bytes = convert(data, eci);
      if (!(bytes instanceof Uint8Array)) {
        const ch = String.fromCodePoint(bytes.code);
        throw new Ecc200Error('charset', `character ${bytes.index} (U+${hex(bytes.code)} '${ch}', ` +
          `byte ${bytes.at + 1} of the text) is not in ${bytes.title} (ECI ${eci})`);
      }
      data = converted = bytes;
    } else {
      args[0] |= TEXT;
    }
  }
  const n = writeInput(data);
  const count = encodeWith(n, args);
  if (count < 0) throw lastError();
  // Bytes the caller may change later are copied; strings and converted
  // text are kept as they are.
  const source = new Source(data instanceof Uint8Array && data !== converted ? data.slice() : data, args);
  if (!sequence) return new Ecc200Symbol(source, 0);
  const symbols = [];
  for (let i = 0; i < count; ++i) symbols.push(new Ecc200Symbol(source, i));
  return symbols;
}

/**
 * Encodes data into the smallest symbol the options allow: a string as
 * text (ISO/IEC 8859-1 without an ECI when it fits, else UTF-8 under ECI
 * 26; with eci, converted to that ECI's character set), a Uint8Array as
 * its bytes.
 */
export function encode(data, options) {
  return run(data, options, false);
}

/**
 * Data too long for one symbol spread over a structured-append sequence
 * of up to 16 symbols; data that fit one symbol give that one symbol.
 */
export function encodeSequence(data, options) {
  return run(data, options, true);
}

/** The library's version, "1.0.0". */
export const version = (() => {
  const p = M._ecc_version();
  const h = heap();
  let end = p;
  while (h[end] !== 0) ++end;
  return utf8Decoder.decode(h.subarray(p, end));
})();
