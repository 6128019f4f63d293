// The package's errors: the encoder's and the renderer's refusals, with the
// library's message and figures.
import M from './load.js';
import { heap, heap32, heapU8, utf8Decoder } from './memory.js';

// ErrorCode in ByteArray.h, by number; 101 and 102 are the binding's own.
const ERROR_CODES = ['capacity', 'size', 'range', 'overflow', 'monic', 'kernel', 'option', 'gs1',
  'charset', 'render'];
const FIGURES = ['needed', 'neededAtLeast', 'capacity', 'symbolRows', 'symbolCols', 'askedRows',
  'askedCols', 'row', 'col'];
/** A failure the encoder or the renderer reports. */
export class Ecc200Error extends Error {
  constructor(code, message, figures = {}) {
    super(message);
    this.name = 'Ecc200Error';
    this.code = code;
    Object.assign(this, figures);
  }
}

export function lastError() {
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

