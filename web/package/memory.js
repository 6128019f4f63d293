// SPDX-License-Identifier: Apache-2.0
// The module's memory: views of its heap, the error and out-words every
// call writes, the input buffer the data are written into, and text passed
// to the library as NUL-terminated UTF-8.
import M from './load.js';
import { Ecc200Error, typeName } from './errors.js';
import { ERROR } from './lib/layout.js';

export const utf8Encoder = new TextEncoder();
export const utf8Decoder = new TextDecoder();
export const latin1Decoder = new TextDecoder('latin1');

// The memory's views, made again when the memory has grown.
export let heapU8 = M.HEAPU8;
export let heap32 = M.HEAP32;
export let heapU32 = M.HEAPU32;
// Growing the memory detaches the old buffer, whose views then read 0 long.
export function heap() {
  if (heapU8.length === 0) {
    heapU8 = M.HEAPU8;
    heap32 = M.HEAP32;
    heapU32 = M.HEAPU32;
  }
  return heapU8;
}

function allocate(n) {
  const p = M._malloc(n);
  if (p === 0) throw new Ecc200Error('memory', `out of memory for ${n} bytes`);
  return p;
}

// The ecc200_error every call fills in, and the words its out-pointers
// point at (OUT, OUT + 4, ...).
export const ERR = allocate(ERROR.size);
export const OUT = allocate(32);

/** The 32-bit word at p (an out-word, a size_t, a pointer). */
export function word(p) {
  heap();
  return heapU32[p >> 2];
}

/** The NUL-terminated UTF-8 string at p. */
export function cString(p) {
  const h = heap();
  let end = p;
  while (h[end] !== 0) ++end;
  return utf8Decoder.decode(h.subarray(p, end));
}

// Up to this length a loop writes ASCII faster than TextEncoder.encodeInto.
const SHORT = 24;

// A buffer of the package's in the module's memory, which keeps its address
// until a larger one is asked for.
class Buffer {
  constructor(size) {
    this.at = allocate(size);
    this.size = size;
  }

  reserve(n) {
    if (n > this.size) {
      const at = allocate(n);
      M._free(this.at);
      this.at = at;
      this.size = n;
    }
    return this.at;
  }
}

const input = new Buffer(4096);
const texts = new Buffer(256);

/** The input buffer, at least n bytes. */
export function inputBuffer(n) {
  return input.reserve(n);
}

// Writes a string as UTF-8 at p (room for 3 bytes a UTF-16 unit): its
// length in bytes.
function writeUtf8(text, p) {
  if (text.length <= SHORT) {
    // A short text in ASCII is written byte by byte: cheaper than the
    // encoder's call and the view it needs.
    const h = heap();
    let i = 0;
    for (let c; i < text.length && (c = text.charCodeAt(i)) < 0x80; ++i) h[p + i] = c;
    if (i === text.length) return i;
  }
  const { read, written } = utf8Encoder.encodeInto(text, heap().subarray(p, p + text.length * 3));
  if (read !== text.length) throw new Error('ecc200: the text did not fit its buffer');
  return written;
}

/** Writes the data (a string as UTF-8) into the input buffer: its length in bytes. */
export function writeInput(data) {
  if (typeof data === 'string') return writeUtf8(data, inputBuffer(data.length * 3));
  if (data instanceof Uint8Array) {
    const p = inputBuffer(data.length);
    heap().set(data, p);
    return data.length;
  }
  throw new TypeError(`data: a string or a Uint8Array, not ${typeName(data)}`);
}

/** Writes two strings as NUL-terminated UTF-8 (a name and a value): their addresses. */
export function writeTexts(a, b) {
  const p = texts.reserve((a.length + b.length) * 3 + 2);
  const n = writeUtf8(a, p);
  heapU8[p + n] = 0;
  const q = p + n + 1;
  heapU8[q + writeUtf8(b, q)] = 0;
  return [p, q];
}

/** The size_t count at OUT + 4 of the array at OUT. */
export function outArray() {
  heap();
  return [heapU32[OUT >> 2], heapU32[(OUT + 4) >> 2]];
}
