// SPDX-License-Identifier: Apache-2.0
// Encoding: the data checked for what only JavaScript can get wrong (lone
// surrogates), converted where the package converts them, and handed to
// the library with the options' handle; the sizes the library knows.
import M from './load.js';
import { convert, convertsHere } from './charsets.js';
import { Ecc200Error, errorAt, typeName } from './errors.js';
import { ERR, OUT, cString } from './memory.js';
import { eciOf, encodeHandles, translate } from './options.js';
import { Ecc200Symbol, Source } from './symbol.js';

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
// size, a text's as its characters (a surrogate pair is one), as every
// front end counts them.
const CHECKED_FROM = 4096;
const PAIR = /[\uD800-\uDBFF][\uDC00-\uDFFF]/g;

function checkSize(fn, data, translated, handle, sequence) {
  const n = typeof data === 'string' ? data.length : data.byteLength;
  if (typeof n !== 'number' || n <= CHECKED_FROM) return;
  const characters = typeof data === 'string' ? n - (data.match(PAIR)?.length ?? 0) : n;
  if (M._ecc200_check_size(characters, sequence ? 1 : 0, handle, ERR) !== 0) {
    throw errorAt(ERR, fn, translated.list);
  }
}

function run(fn, data, options, sequence) {
  const translated = translate(fn, options);
  // Made (and so checked) before the data are looked at.
  const handle = encodeHandles.get(fn, translated);
  checkSize(fn, data, translated, handle, sequence);
  let converted = null;
  if (typeof data !== 'string' && !(data instanceof Uint8Array)) {
    if (!(data instanceof ArrayBuffer || ArrayBuffer.isView(data))) {
      throw new TypeError(`${fn}: data: a string or a Uint8Array, not ${typeName(data)}`);
    }
    data = converted = data instanceof ArrayBuffer ? new Uint8Array(data.slice(0))
      : new Uint8Array(data.buffer.slice(data.byteOffset, data.byteOffset + data.byteLength));
  }
  let text = false;
  if (typeof data === 'string') {
    checkUnicode(data);
    const eci = eciOf(translated);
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
      text = true;
    }
  }
  // Bytes the caller may change later are copied; strings and converted
  // text are kept as they are.
  const kept = data instanceof Uint8Array && data !== converted ? data.slice() : data;
  const source = new Source(fn, kept, text, translated, sequence);
  const symbols = source.encode();
  if (!sequence) return new Ecc200Symbol(source, 0, symbols[0]);
  return symbols.map((p, i) => new Ecc200Symbol(source, i, p));
}

/**
 * Encodes data into the smallest symbol the options allow: a string as
 * text (ISO/IEC 8859-1 without an ECI when it fits, else UTF-8 under ECI
 * 26; with eci, converted to that ECI's character set), a Uint8Array as
 * its bytes.
 */
export function encode(data, options) {
  return run('encode', data, options, false);
}

/**
 * Data too long for one symbol spread over a structured-append sequence
 * of up to 16 symbols; data that fit one symbol give that one symbol.
 */
export function encodeSequence(data, options) {
  return run('encodeSequence', data, options, true);
}

/** The library's version, "1.0.0". */
export const version = cString(M._ecc200_version());

/**
 * The symbol sizes the library knows, from the library: the 30 ISO sizes
 * (10 x 10 first, the 6 rectangles last), then the 18 DMRE sizes, each
 * { rows, cols, dataCodewords, dmre }.
 */
export const sizes = (() => {
  const list = [];
  for (let i = 0; M._ecc200_symbol_size_at(i, OUT, OUT + 4, OUT + 8, OUT + 12) !== 0; ++i) {
    const h = M.HEAP32, q = OUT >> 2;
    list.push(Object.freeze({ rows: h[q], cols: h[q + 1], dataCodewords: h[q + 2], dmre: h[q + 3] !== 0 }));
  }
  return Object.freeze(list);
})();
