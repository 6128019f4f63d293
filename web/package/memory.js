// The module's memory: views of its heap, the input buffer the data are
// written into, and the output the renderer writes.
import M from './load.js';
import { typeName } from './options.js';

export const utf8Encoder = new TextEncoder();
export const utf8Decoder = new TextDecoder();
export const latin1Decoder = new TextDecoder('latin1');

// The memory's views, made again when the memory has grown.
export let heapU8 = M.HEAPU8;
export let heap32 = M.HEAP32;
// Growing the memory detaches the old buffer, whose views then read 0 long.
export function heap() {
  if (heapU8.length === 0) {
    heapU8 = M.HEAPU8;
    heap32 = M.HEAP32;
  }
  return heapU8;
}

// Up to this length a loop writes ASCII faster than TextEncoder.encodeInto.
const SHORT = 24;

// The module's input buffer: its address holds until a larger one is asked
// for, so the module is asked only then.
let bufferAt = M._ecc_buffer(4096), bufferSize = 4096;

export function inputBuffer(n) {
  if (n > bufferSize) {
    bufferAt = M._ecc_buffer(n);
    bufferSize = n;
  }
  return bufferAt;
}

// Writes the data into the module's input buffer: its length, and whether
// it is text.
export function writeInput(data) {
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

export function output(length) {
  const p = M._ecc_output();
  return heap().subarray(p, p + length);
}

