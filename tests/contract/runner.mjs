// SPDX-License-Identifier: Apache-2.0
// The table of cases through the npm package (web/package), as a JavaScript
// user writes it: the library's option names in camelCase, values as
// JavaScript values (true, 12, [12, 34], '10x10'), a string for text and a
// Uint8Array for bytes. Reads the case stream of cases.py on standard input
// and prints one outcome a case, as cases.py describes.
import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';
import path from 'node:path';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const lib = path.join(root, 'web/package/lib/ecc200_wasm.js');
try {
  readFileSync(lib);
} catch {
  console.error(`contract: ${lib} is missing: run scripts/build-web.sh`);
  process.exit(2);
}
const ecc200 = await import(path.join(root, 'web/package/index.js'));

// The library's names as the package's, where they differ.
const camel = (name) => name.replace(/_([a-z0-9])/g, (_, c) => c.toUpperCase());
const renderNames = { module: 'scale', quiet: 'border', fg: 'dark', bg: 'light' };
const codes = {
  capacity: 'capacity', size: 'size_choice', range: 'range_check', option: 'invalid_option',
  gs1: 'gs1', charset: 'charset', render: 'render_failed', overflow: 'integer_overflow',
  monic: 'not_monic', kernel: 'kernel_unsupported', memory: 'out_of_memory', internal: 'internal',
};

const fromHex = (hex) => Uint8Array.from(hex.match(/../g) ?? [], (h) => parseInt(h, 16));
const toHex = (bytes) => Buffer.from(bytes).toString('hex');

// UTF-8 bytes as a string: a lone surrogate's three bytes as that surrogate,
// any other byte that is not UTF-8 as U+DC00 + the byte.
function textOf(b) {
  let out = '';
  for (let i = 0; i < b.length; ) {
    const c = b[i];
    const n = c < 0x80 ? 1 : c >= 0xc2 && c < 0xe0 ? 2 : c >= 0xe0 && c < 0xf0 ? 3 : c >= 0xf0 && c < 0xf5 ? 4 : 0;
    let cp = n === 1 ? c : c & (0xff >> (n + 1));
    let ok = n > 0 && i + n <= b.length;
    for (let k = 1; ok && k < n; k++) {
      ok = (b[i + k] & 0xc0) === 0x80;
      cp = (cp << 6) | (b[i + k] & 0x3f);
    }
    if (ok && n > 1 && cp < [0, 0, 0x80, 0x800, 0x10000][n]) ok = false;
    if (ok && cp <= 0x10ffff) {
      out += String.fromCodePoint(cp);
      i += n;
    } else {
      out += String.fromCharCode(0xdc00 + c);
      i += 1;
    }
  }
  return out;
}

function valueOf(name, kind, text) {
  if (kind === 'b') return text === 'true';
  if (kind === 'i' || kind === 'f') return Number(text);
  if (kind === 'l') return text.split(',').map(Number);
  if (name === 'append' && /^\d+\/\d+$/.test(text)) return text.split('/').map(Number);
  return text;
}

function optionsOf(field, names) {
  const options = {};
  if (field === '-') return options;
  for (const item of field.split(' ')) {
    const [head, hex] = item.split('=');
    const [name, kind] = head.split(':');
    options[names[name] ?? camel(name)] = valueOf(name, kind, Buffer.from(fromHex(hex)).toString());
  }
  return options;
}

function dataOf(field, text) {
  const pieces = field.split(' ').map((p) => {
    const at = p.lastIndexOf('*');
    return [fromHex(p.slice(0, at)), Number(p.slice(at + 1))];
  });
  if (text) return pieces.map(([b, n]) => textOf(b).repeat(n)).join('');
  const size = pieces.reduce((sum, [b, n]) => sum + b.length * n, 0);
  const data = new Uint8Array(size);
  let at = 0;
  for (const [b, n] of pieces) {
    for (let k = 0; k < n; k++, at += b.length) data.set(b, at);
  }
  return data;
}

function symbolText(s) {
  let bits = Array.from(s.modules, (m) => (m ? '1' : '0')).join('');
  bits += '0'.repeat((4 - (bits.length % 4)) % 4);
  let hex = '';
  for (let i = 0; i < bits.length; i += 4) hex += parseInt(bits.slice(i, i + 4), 2).toString(16);
  const f = s.features;
  const a = f.append;
  const append = a ? `${a.index}/${a.count}/${a.fileId1},${a.fileId2}` : '-';
  return `${s.rows}x${s.cols}:${hex}:${f.eci ?? -1}:${append}`;
}

function errorText(e) {
  if (!(e instanceof ecc200.Ecc200Error)) return `error\t${e.name.toLowerCase()}\t`;
  const figures = [];
  if (e.needed != null) figures.push(`needed=${e.needed}`, `at_least=${e.neededAtLeast ? 1 : 0}`);
  if (e.capacity != null) figures.push(`capacity=${e.capacity}`);
  if (e.symbolRows != null) figures.push(`symbol=${e.symbolRows}x${e.symbolCols}`);
  if (e.askedRows != null) figures.push(`asked=${e.askedRows}x${e.askedCols}`);
  return `error\t${codes[e.code] ?? e.code}\t${figures.join(' ')}`;
}

function run(kind, pieces, encode, render) {
  const options = optionsOf(encode, {});
  const drawing = optionsOf(render, renderNames);
  const format = drawing.format ?? 'png';
  delete drawing.format;
  const data = dataOf(pieces, kind.startsWith('text'));
  const symbols = kind.endsWith('-seq')
    ? ecc200.encodeSequence(data, options)
    : [ecc200.encode(data, options)];
  let drawn = '-';
  if (Object.hasOwn(drawing, 'sheet')) {
    const sheet = new ecc200.Sheet(drawing);
    sheet.add(symbols[0], data);
    drawn = toHex(sheet.finish());
  } else if (render !== '-') {
    // A format is a method: one the package has not cannot be asked for.
    if (typeof symbols[0][format] !== 'function') return `n/a\tno method ${format}()`;
    const out = symbols[0][format](drawing);
    drawn = toHex(typeof out === 'string' ? Buffer.from(out) : out);
  }
  return `ok\t${symbols.map(symbolText).join(' ')}\t${drawn}`;
}

const input = readFileSync(0, 'utf8');
for (const line of input.split('\n')) {
  if (!line) continue;
  const fields = line.split('\t');
  let outcome;
  try {
    outcome = run(...fields.slice(1));
  } catch (e) {
    outcome = errorText(e);
  }
  process.stdout.write(`${fields[0]}\t${outcome}\n`);
}
