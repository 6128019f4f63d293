// Encoding: the data checked and written, the encoder called, its symbols.
import M from './load.js';
import { convert, convertsHere } from './charsets.js';
import { Ecc200Error, lastError } from './errors.js';
import { heap, utf8Decoder, writeInput } from './memory.js';
import { TEXT, encodeArguments, typeName } from './options.js';
import { Ecc200Symbol, Source, encodeWith } from './symbol.js';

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
