// SPDX-License-Identifier: Apache-2.0
// The package's errors: Ecc200Error, made from the library's ecc200_error
// (its code, its English message and the figures the code carries).
import M from './load.js';
import { ERROR } from './lib/layout.js';

// ecc200_status by number.
const CODES = { 1: 'capacity', 2: 'size', 3: 'range', 4: 'overflow', 5: 'monic', 6: 'kernel',
  7: 'option', 8: 'gs1', 9: 'charset', 10: 'render', 100: 'argument', 101: 'memory', 102: 'internal' };
// The figures of ecc200_error that each code fills in (ecc200_c.h).
const FIGURES = {
  capacity: [['needed', 'needed'], ['neededAtLeast', 'needed_at_least'], ['capacity', 'capacity'],
    ['symbolRows', 'symbol_rows'], ['symbolCols', 'symbol_cols']],
  size: [['askedRows', 'asked_rows'], ['askedCols', 'asked_cols']],
  range: [['symbolRows', 'symbol_rows'], ['symbolCols', 'symbol_cols'], ['row', 'row'], ['col', 'col']],
};
const decoder = new TextDecoder();

/** A failure the encoder or the renderer reports. */
export class Ecc200Error extends Error {
  constructor(code, message, figures = {}) {
    super(message);
    this.name = 'Ecc200Error';
    this.code = code;
    Object.assign(this, figures);
  }
}

export function typeName(v) {
  return v === null ? 'null' : Array.isArray(v) ? 'array' : typeof v;
}

// The failure in the ecc200_error at p. An option's failure names the
// function called, and the option as the caller spelled it where the
// library names it otherwise: options is the translated list (options.js),
// three entries an option, the caller's name and the library's first.
export function errorAt(p, fn, options = []) {
  const h32 = M.HEAP32, u8 = M.HEAPU8;
  const code = CODES[h32[(p + ERROR.code) >> 2]] ?? 'internal';
  const from = p + ERROR.message, limit = from + ERROR.messageSize;
  let end = from;
  while (end < limit && u8[end] !== 0) ++end;
  let message = decoder.decode(u8.subarray(from, end));
  // "file_id 0,5: ..." or "file_id: \"7\" ..." names the option fileId.
  for (let i = 0; i < options.length; i += 3) {
    const key = options[i], name = options[i + 1];
    if (key !== name && message.startsWith(name) &&
        (message[name.length] === ':' || message[name.length] === ' ')) {
      message = key + message.slice(name.length);
      break;
    }
  }
  if (code === 'option' && fn !== undefined) message = `${fn}: ${message}`;
  const figures = {};
  for (const [figure, field] of FIGURES[code] ?? []) figures[figure] = h32[(p + ERROR[field]) >> 2];
  if (code === 'capacity') figures.neededAtLeast = figures.neededAtLeast !== 0;
  return new Ecc200Error(code, message, figures);
}
