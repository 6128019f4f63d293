// Symbols: the class, its renderers and explanations, and which encode's
// results the module holds.
import M from './load.js';
import { Ecc200Error, lastError } from './errors.js';
import { heap, heap32, heapU8, inputBuffer, output, utf8Decoder, latin1Decoder, writeInput } from './memory.js';
import { SCHEMES, RENDER_OPTIONS, checkBool, checkInt, checkNames, checkObject, checkReal, colour } from './options.js';

const ROLES = ['data', 'pad', 'check'];
const FORMAT = { png: 0, svg: 1, pdf: 2, eps: 3, pbm: 4, text: 5, matrix: 6 };

// Where a symbol came from: the data (a string, or bytes of the package's
// own), the arguments, and the encode whose results the module still holds,
// or not.
export class Source {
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

export function encodeWith(n, a) {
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

  // inline: the <svg> element alone, without the XML prolog, for HTML.
  svg(options) {
    const o = checkObject('options', options);
    const inline = o.inline === undefined ? false : checkBool('inline', o.inline);
    delete o.inline;
    const text = utf8Decoder.decode(render(this.rows, this.cols, this.modules, FORMAT.svg, o));
    return inline ? text.slice(text.indexOf('<svg')) : text;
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

