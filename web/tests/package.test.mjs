// SPDX-License-Identifier: Apache-2.0
// The npm package against the native tool and the decoders:
//   node --test web/tests/
// ECC200_CLI names the native tool (default build/bin/ecc200).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { inflateSync } from 'node:zlib';

import {
  digitalLinkToElementString, elementStringToDigitalLink, encode, encodeSequence, Ecc200Error, sizes, version,
} from '../package/index.js';

const root = fileURLToPath(new URL('../..', import.meta.url));
const cli = process.env.ECC200_CLI ?? join(root, 'build/bin/ecc200');
const work = mkdtempSync(join(tmpdir(), 'ecc200-web-'));

// The native tool's output for data (a string as text, bytes with --binary).
function native(data, args, extra = []) {
  const binary = data instanceof Uint8Array;
  const r = spawnSync(cli, [...args, ...extra, ...(binary ? ['--binary', '-'] : ['--', data])], {
    input: binary ? data : undefined,
    encoding: 'utf8',
  });
  if (r.status !== 0) throw new Error(`${cli} ${args.join(' ')}: ${r.stderr}`);
  return r.stdout;
}

function matrixText(s) {
  let text = '';
  for (let r = 0; r < s.rows; ++r) {
    text += Array.from(s.modules.subarray(r * s.cols, (r + 1) * s.cols)).join('') + '\n';
  }
  return text;
}

const printable = (n, seed) => {
  let x = seed, s = '';
  for (let i = 0; i < n; ++i) {
    x = (x * 1103515245 + 12345) >>> 0;
    s += String.fromCharCode(32 + ((x >>> 16) % 95));
  }
  return s;
};

// [name, data, package options, the tool's arguments]
const corpus = [
  ['auto', 'Hello, world', {}, []],
  ['ascii', 'ABCDEF123456>*', { scheme: 'ascii' }, ['--encodation', 'ascii']],
  ['c40', 'ABCDEF123456>*', { scheme: 'c40' }, ['--encodation', 'c40']],
  ['text', 'abcdef123456 xyz', { scheme: 'text' }, ['--encodation', 'text']],
  ['x12', 'ABCDEF123456>*', { scheme: 'x12' }, ['--encodation', 'x12']],
  ['edifact', 'ABCDEF123456>*', { scheme: 'edifact' }, ['--encodation', 'edifact']],
  ['base256', 'ABCDEF123456>*', { scheme: 'base256' }, ['--encodation', 'base256']],
  ['mixed long', printable(900, 7), {}, []],
  ['gs1', '(01)09521234543213(17)251231(10)ABC123', { gs1: true }, ['--gs1']],
  ['gs1 separator', '(01)09521234543213(10)ABC(21)XYZ', { gs1: true, gsSeparator: true },
    ['--gs1', '--gs-separator']],
  ['digital link', 'https://id.gs1.org/01/09520123456788/10/ABC123?17=261231', { digitalLink: true },
    ['--digital-link']],
  ['eci chosen', 'Grüße 日本', {}, []],
  ['latin-1', 'Größe', {}, []],
  ['eci 26', 'Müller €', { eci: 26 }, ['--eci', '26']],
  ['eci 25 utf-16be', 'Ωmega 😀', { eci: 25 }, ['--eci', '25']],
  ['eci 35 utf-32le', 'Ωmega 😀', { eci: 35 }, ['--eci', '35']],
  ['eci 27 ascii', 'plain', { eci: 27 }, ['--eci', '27']],
  ['eci 0 cp437', 'Größe ░▒▓ ½', { eci: 0 }, ['--eci', '0']],
  ['eci 9 greek', 'Αθήνα', { eci: 9 }, ['--eci', '9']],
  ['eci 13 thai', 'ภาษาไทย', { eci: 13 }, ['--eci', '13']],
  ['eci 22 cp1251', 'Привет, мир', { eci: 22 }, ['--eci', '22']],
  ['eci 23 cp1252', 'Œuvre € “quoted”', { eci: 23 }, ['--eci', '23']],
  ['eci 20 shift jis', '日本語テキスト ｶﾀｶﾅ ¥ ‾', { eci: 20 }, ['--eci', '20']],
  ['eci 170 iso 646 invariant', 'PART 12-A/B', { eci: 170 }, ['--eci', '170']],
  ['eci 28 big5', '繁體中文 • ∼', { eci: 28 }, ['--eci', '28']],
  ['eci 29 gb2312', '简体中文 ①', { eci: 29 }, ['--eci', '29']],
  ['eci 30 euc-kr', '한국어 ① 가나다', { eci: 30 }, ['--eci', '30']],
  ['eci 31 gbk', '中文 丂 ·', { eci: 31 }, ['--eci', '31']],
  ['eci 32 gb18030', '中文 ¥ 😀 ‾', { eci: 32 }, ['--eci', '32']],
  ['bytes', Uint8Array.from({ length: 256 }, (_, i) => i), {}, []],
  ['bytes with eci', Uint8Array.from([0xc4, 0xd6, 0xdc]), { eci: 3 }, ['--eci', '3']],
  ['rectangle', 'ABCDEFGHIJ0123456789', { shape: 'rectangle' }, ['--rect']],
  ['dmre', 'ABCDEFGHIJ0123456789abcdefghijklmnopqrstuvwxyz', { shape: 'rectangle', dmre: true },
    ['--rect', '--dmre']],
  ['dmre 8x48', 'DMRE', { size: [8, 48] }, ['--size', '8x48']],
  ['dmre 26x40', 'wrapped placement', { size: '26x40' }, ['--size', '26x40']],
  ['any shape', 'ABCDEFGHIJ0123456789', { shape: 'any' }, ['--shape', 'any']],
  ['144 iso', printable(1200, 3), { size: [144, 144] }, ['--size', '144x144']],
  ['144 compat', printable(1200, 3), { size: [144, 144], order144: 'compat' },
    ['--size', '144x144', '--144', 'compat']],
  ['plain pads', 'Hi', { size: [24, 24], pads: 'plain' }, ['--size', '24x24', '--pads', 'plain']],
  ['reader init', 'PROGRAM', { readerInit: true }, ['--reader-init']],
  ['append', 'second of three', { append: [2, 3], fileId: [17, 42] }, ['--append', '2/3', '--file-id', '17,42']],
  ['macro 05', '[)>\u001e05\u001dABC123\u001e\u0004', {}, []],
];

test('matrices equal the native tool\'s', async (t) => {
  for (const [name, data, options, args] of corpus) {
    await t.test(name, () => {
      const s = encode(data, options);
      assert.equal(matrixText(s), native(data, ['--format', 'matrix', ...args]));
      assert.equal(s.modules.length, s.rows * s.cols);
      assert.equal(s.codewords.length, s.dataCodewords.length + s.checkCodewords.length);
    });
  }
});

test('codewords and their meanings equal the tool\'s listing', () => {
  for (const [data, options, args] of [
    ['Hello, 12345678 WORLD', {}, []],
    ['(01)09521234543213(17)251231', { gs1: true }, ['--gs1']],
    ['日本語テキスト', { eci: 20 }, ['--eci', '20']],
  ]) {
    const s = encode(data, options);
    const listing = native(data, ['--format', 'codewords', ...args]).trimEnd().split('\n');
    const mine = s.explain().codewords.map((c) =>
      `${String(c.index + 1).padStart(4)} ${String(c.value).padStart(3)} ${c.role.padEnd(5)} ${c.meaning}`);
    assert.deepEqual(mine.map((l) => l.trimEnd()), listing.map((l) => l.trimEnd()));
  }
});

test('sequences equal the tool\'s --split, symbol by symbol', () => {
  for (const [data, options, args] of [
    [printable(4000, 11), {}, []],
    ['中'.repeat(900), { eci: 31 }, ['--eci', '31']],
    [printable(700, 5), { size: [32, 32] }, ['--size', '32x32']],
  ]) {
    const symbols = encodeSequence(data, options);
    const dir = mkdtempSync(join(work, 'split-'));
    native(data, ['--split', '--format', 'matrix', '-o', join(dir, 'seq.txt'), ...args]);
    const files = readdirSync(dir).sort((a, b) => parseInt(a.slice(4)) - parseInt(b.slice(4)));
    assert.equal(symbols.length, files.length);
    assert.ok(symbols.length > 1);
    symbols.forEach((s, i) => {
      assert.equal(matrixText(s), readFileSync(join(dir, files[i]), 'utf8'), `symbol ${i + 1}`);
      assert.deepEqual(s.features.append.index, i + 1);
    });
  }
  // Data that fit one symbol give that symbol, without a header.
  const [one] = encodeSequence('short');
  assert.equal(one.features.append, null);
});

test('plan, features and explanation survive later encodes', () => {
  const a = encode('Hello, world');
  const b = encode('(01)09521234543213', { gs1: true });
  encode('something else entirely');
  assert.deepEqual(a.plan.map((g) => g.scheme), ['ascii', 'text']);
  assert.equal(a.plan.at(-1).end, 12);
  assert.equal(b.features.gs1, true);
  const chosen = encode('日本');
  assert.deepEqual([chosen.features.eci, chosen.features.eciChosen], [26, true]);
  assert.deepEqual(encode('x', { append: [1, 2], fileId: [3, 4] }).features.append,
    { index: 1, count: 2, fileId1: 3, fileId2: 4 });
  const ea = a.explain(), eb = b.explain();
  // Tooltips alternate between two explanations: each must stay its own.
  assert.equal(ea.hint(0, 0), 'finder pattern');
  assert.equal(eb.hint(0, 1), 'clock track');
  assert.match(ea.hint(1, 1), /^data \d+: \d+, .+\nbit [1-8] of 8 \(most significant first\)$/);
  assert.equal(ea.codewords[0].meaning, "ASCII 'H'");
  assert.equal(eb.codewords[0].meaning, 'FNC1, GS1 data');
  assert.match(ea.svg(), /<title>data 1: 73, ASCII 'H'<\/title>/);
});

test('symbols and later encodes survive the memory growing', () => {
  const before = encode('Hello, world');
  const modules = before.modules.slice();
  // 64 MiB of input: the module grows its memory to take it, then refuses it.
  assert.throws(() => encode(new Uint8Array(64 << 20)), { code: 'capacity' });
  assert.deepEqual(before.modules, modules);
  assert.deepEqual(before.plan.map((g) => g.scheme), ['ascii', 'text']);
  const after = encode('Hello, world');
  assert.equal(matrixText(after), matrixText(before));
  assert.deepEqual(after.codewords, before.codewords);
});

test('the hint of every module matches the codeword map', () => {
  // "data 3: 142, digits 12\nbit 5 of 8 ...": the window's example.
  const e = encode('A12B', { scheme: 'ascii', pads: 'plain' }).explain();
  const s = encode('A12B', { scheme: 'ascii', pads: 'plain' });
  let seen = 0;
  for (let r = 0; r < s.rows; ++r) {
    for (let c = 0; c < s.cols; ++c) {
      const m = /^(data|pad|check) (\d+): (\d+), (.+)\nbit ([1-8]) of 8/.exec(e.hint(r, c));
      if (!m) continue;
      const k = Number(m[2]) - 1;
      assert.equal(Number(m[3]), s.codewords[k]);
      assert.equal(m[1], e.codewords[k].role);
      // The module is that bit of the codeword.
      assert.equal(s.dark(r, c), ((s.codewords[k] >> (8 - Number(m[5]))) & 1) === 1);
      // The module map says the same, without words.
      assert.deepEqual(s.moduleMap[r * s.cols + c], { kind: 'codeword', codeword: k + 1, bit: Number(m[5]) });
      ++seen;
    }
  }
  assert.equal(seen, s.codewords.length * 8);
  assert.deepEqual(s.moduleMap[0], { kind: 'finder', codeword: 0, bit: 0 });
  assert.equal(s.moduleMap[1].kind, 'clock');
  assert.throws(() => e.hint(s.rows, 0), { code: 'range' });
});

test('sizes are the library\'s, and each one encodes', () => {
  assert.equal(sizes.length, 48);
  assert.deepEqual(sizes[0], { rows: 10, cols: 10, dataCodewords: 3, dmre: false });
  assert.deepEqual(sizes.filter((z) => z.dmre).length, 18);
  for (const { rows, cols, dataCodewords } of sizes) {
    const s = encode('x', { size: [rows, cols] });
    assert.deepEqual([s.rows, s.cols, s.dataCodewords.length], [rows, cols, dataCodewords]);
  }
});

test('encoder failures carry their codes and figures', () => {
  const cases = [
    [() => encode('x'.repeat(5000)), { code: 'capacity', capacity: 1558, symbolRows: 144, symbolCols: 144 },
      /1,558/],
    [() => encode('x'.repeat(60), { size: [12, 12] }), { code: 'capacity', symbolRows: 12, symbolCols: 12 },
      /12x12/],
    [() => encode('x', { size: [9, 9] }), { code: 'size', askedRows: 9, askedCols: 9 }, /size: "9x9" names no symbol/],
    [() => encode('(01)09521234543210', { gs1: true }), { code: 'gs1' }, /check digit/],
    [() => encode('Ω', { eci: 3 }), { code: 'charset' }, /character 1 \(U\+03A9 'Ω', byte 1 of the text\) is not in ISO\/IEC 8859-1 \(ECI 3\)/],
    [() => encode('a😀', { eci: 20 }), { code: 'charset' }, /character 2 \(U\+1F600 '😀', byte 2 of the text\) is not in Shift JIS \(ECI 20\)/],
    [() => encode('x', { eci: 500 }), { code: 'charset' }, /ECI 500/],
    // JIS X 0201 has the yen sign and the overline where ASCII has \ and ~.
    [() => encode('C:\\dir', { eci: 20 }), { code: 'charset' }, /character 3 \(U\+005C '\\', byte 3 of the text\) is not in Shift JIS \(ECI 20\)/],
    [() => encode('a~b', { eci: 20 }), { code: 'charset' }, /character 2 \(U\+007E/],
    [() => encode('A#1', { eci: 170 }), { code: 'charset' }, /character 2 \(U\+0023 '#', byte 2 of the text\) is not in ISO\/IEC 646 Invariant \(ECI 170\)/],
    [() => encode('x', { gs1: true, readerInit: true }), { code: 'option' }, /./],
    [() => encode('x').dark(10, 0), { code: 'range', row: 10, col: 0 }, /outside/],
    [() => encode('x').png({ xdim: 0.001, dpi: 100 }), { code: 'option' }, /./],
  ];
  for (const [f, fields, message] of cases) {
    assert.throws(f, (e) => {
      assert.ok(e instanceof Ecc200Error && e instanceof Error, String(e));
      for (const [k, v] of Object.entries(fields)) assert.equal(e[k], v, `${k} of ${e.message}`);
      assert.match(e.message, message);
      return true;
    });
  }
  const e = (() => { try { encode('x'.repeat(5000)); } catch (x) { return x; } })();
  assert.ok(e.needed >= 1559);
});

test('GS1 Digital Link URIs and element strings, each way, by the library', () => {
  const uri = 'https://example.com/01/09520123456788/10/A%2FB?17=261231';
  const elements = '(01)09520123456788(10)A/B(17)261231';
  assert.equal(digitalLinkToElementString(uri), elements);
  assert.equal(elementStringToDigitalLink(elements, 'https://example.com'), uri);
  assert.equal(elementStringToDigitalLink('(00)095201234567891235'), 'https://id.gs1.org/00/095201234567891235');
  for (const [f, code, message] of [
    [() => digitalLinkToElementString('https://id.gs1.org/01/09520123456789'), 'gs1',
      /^GS1 AI \(01\): check digit is 9, expected 8$/],
    [() => elementStringToDigitalLink(elements, 'id.gs1.org'), 'option', /domain/],
    [() => encode('https://id.gs1.org/01/09520123456788', { digitalLink: true, gs1: true }), 'option',
      /digitalLink and gs1/],
  ]) {
    assert.throws(f, (e) => e instanceof Ecc200Error && e.code === code && message.test(e.message));
  }
  assert.throws(() => digitalLinkToElementString(42), TypeError);
});

test('bad options are refused by the library, naming the function and the option', () => {
  const cases = [
    [{ sceme: 'ascii' }, /^encode: unknown option "sceme"/],
    [{ scheme: 'foo' }, /^encode: scheme\b/],
    [{ scheme: 3 }, /^encode: scheme\b/],
    [{ shape: 'round' }, /^encode: shape\b/],
    [{ size: [0, 5] }, /^encode: size\b/],
    [{ size: '9by9' }, /^encode: size\b/],
    [{ eci: 1000000 }, /^encode: eci\b/],
    [{ eci: 1.5 }, /^encode: eci\b/],
    [{ dmre: 'yes' }, /^encode: dmre\b/],
    [{ readerInit: 2 }, /^encode: readerInit\b/],
    [{ append: [3, 2] }, /^encode: append\b/],
    [{ append: [1, 17] }, /^encode: append\b/],
    [{ fileId: [0, 5] }, /^encode: fileId\b/],
    [{ pads: 'random' }, /^encode: pads\b/],
    [{ order144: 'zxing' }, /^encode: order144\b/],
    [{ eci: null, scheme: null }, /^encode: scheme\b/],
  ];
  for (const [options, message] of cases) {
    assert.throws(() => encode('x', options), (e) => e instanceof Ecc200Error && e.code === 'option' &&
      message.test(e.message), JSON.stringify(options));
  }
  // What JavaScript alone can get wrong: types that have no text, names in
  // the library's snake_case (one convention, camelCase), NUL in a value.
  for (const options of [{ size: {} }, { append: 2n }, { reader_init: true }, { gs_separator: true },
    { scheme: 'ascii\0x' }, 'gs1', [1]]) {
    assert.throws(() => encode('x', options), (e) => e instanceof TypeError && /^encode: /.test(e.message),
      String(options));
  }
  assert.throws(() => encode(42), TypeError);
  const s = encode('x');
  for (const [options, message] of [
    [{ scale: 0 }, /^svg: scale\b/], [{ dark: 'black' }, /^svg: dark\b/],
    [{ light: 5 }, /^svg: light\b/], [{ rotate: 45 }, /^svg: rotate\b/],
    [{ dots: 2 }, /^svg: dots\b/], [{ border: -1 }, /^svg: border\b/],
    [{ colour: '#000000' }, /^svg: unknown option "colour"/],
  ]) {
    assert.throws(() => s.svg(options), (e) => e instanceof Ecc200Error && e.code === 'option' &&
      message.test(e.message), JSON.stringify(options));
  }
  assert.throws(() => s.svg({ format: 'png' }), TypeError);
});

function zxingRead(file) {
  return execFileSync('ZXingReader', ['-bytes', '-format', 'DataMatrix', file], { encoding: 'utf8' });
}

test('PNG, SVG and PDF from the package are read back', () => {
  const text = 'Read me back, 2024!';
  const s = encode(text);
  const png = join(work, 'a.png');
  writeFileSync(png, s.png({ scale: 4, dpi: 300 }));
  assert.equal(zxingRead(png), text);
  // A valid PNG with its resolution: pHYs of 300 dpi in dots a metre.
  const bytes = readFileSync(png);
  const at = bytes.indexOf('pHYs');
  assert.ok(at > 0);
  assert.equal(bytes.readUInt32BE(at + 4), 11811);

  const svg = join(work, 'a.svg'), fromSvg = join(work, 'svg.png');
  writeFileSync(svg, s.svg({ scale: 4, dark: '#202080', light: '#fff8e0' }));
  execFileSync('rsvg-convert', ['-o', fromSvg, svg]);
  assert.equal(zxingRead(fromSvg), text);

  // Rotated, reversed, round dots and a transparent background still read.
  const other = join(work, 'b.png');
  writeFileSync(other, s.png({ scale: 6, rotate: 90, dots: 0.9 }));
  assert.equal(zxingRead(other), text);

  // PDF: its content stream inflates to the drawing.
  const pdf = Buffer.from(s.pdf());
  assert.equal(pdf.subarray(0, 5).toString(), '%PDF-');
  const start = pdf.indexOf('stream\n') + 7, end = pdf.indexOf('endstream');
  const content = inflateSync(pdf.subarray(start, end)).toString();
  assert.match(content, / re|re /);
  assert.match(s.eps(), /^%!PS-Adobe/);
  assert.ok(s.text().includes('▄'));
});

test('data far too long are refused by their size, before the module holds them', () => {
  // A string as a program holds one read from a file: flat, not the rope
  // that repeat() builds (counting its characters would flatten that).
  const big = 'A'.repeat(1e8);
  big.charCodeAt(big.length - 1);
  const before = process.memoryUsage().rss;
  for (const [f, what] of [
    [() => encode(big), 'a string'],
    [() => encodeSequence(big), 'a string in a sequence'],
    [() => encode(new Uint8Array(1e8)), 'bytes'],
  ]) {
    assert.throws(f, (e) => {
      assert.ok(e instanceof Ecc200Error, `${what}: ${e}`);
      assert.equal(e.code, 'capacity', what);
      assert.ok(e.neededAtLeast && e.needed >= 1e6, `${what}: ${e.message}`);
      // The bound is the library's for 1e8 characters, as every front end gives it.
      if (what === 'a string') assert.equal(e.needed, 49999996, what);
      return true;
    });
  }
  // Neither the module's memory nor a flat copy of the string grew to hold
  // 100 million characters.
  const grown = process.memoryUsage().rss - before;
  assert.ok(grown < 100e6, `${grown} bytes more`);
});

test('version is the library\'s', () => {
  const pkg = JSON.parse(readFileSync(join(root, 'web/package/package.json'), 'utf8'));
  assert.equal(version, pkg.version);
  assert.equal(`ecc200 ${version}`, execFileSync(cli, ['--version'], { encoding: 'utf8' }).trim().split('\n')[0]);
});

test('each symbol owns its arrays: transferring one leaves the others and later encodes whole', () => {
  const a = encode('first'), b = encode('second'), big = encode(printable(900, 7));
  const was = [a, b, big].map((s) => [matrixText(s), s.codewords.slice()]);
  // As postMessage(s.modules, [s.modules.buffer]) to a worker does.
  const moved = structuredClone(a.modules, { transfer: [a.modules.buffer] });
  const movedCodewords = structuredClone(b.codewords, { transfer: [b.codewords.buffer] });
  assert.equal(Array.from(moved).join(''), was[0][0].replaceAll('\n', ''));
  assert.deepEqual(movedCodewords, was[1][1]);
  assert.deepEqual(a.codewords, was[0][1]);
  assert.equal(matrixText(b), was[1][0]);
  assert.deepEqual([matrixText(big), big.codewords], was[2]);
  for (const data of ['third', 'Hello, world', printable(900, 7)]) {
    assert.equal(matrixText(encode(data)), native(data, ['--format', 'matrix']));
  }
  const [first, ...rest] = encodeSequence(printable(4000, 11));
  const others = rest.map(matrixText);
  structuredClone(first.modules, { transfer: [first.modules.buffer] });
  assert.deepEqual(rest.map(matrixText), others);
  assert.deepEqual(encodeSequence(printable(4000, 11)).slice(1).map(matrixText), others);
});

test('a symbol\'s geometry is read-only, and a drawing checks the modules\' length', () => {
  const s = encode('x');
  const svg = s.svg();
  // Rows and columns larger than the modules drew memory beyond them.
  for (const [name, value] of [['rows', 40], ['cols', 40], ['modules', new Uint8Array(1600)],
    ['codewords', new Uint8Array(9)], ['dataUsed', 0], ['plan', []], ['features', {}]]) {
    assert.throws(() => { s[name] = value; }, TypeError, name);
  }
  assert.throws(() => { s.features.gs1 = true; }, TypeError);
  assert.throws(() => s.plan.push({}), TypeError);
  assert.deepEqual([s.rows, s.cols, s.modules.length, s.svg()], [10, 10, 100, svg]);
  // Modules whose buffer went elsewhere are no longer rows * cols long.
  structuredClone(s.modules, { transfer: [s.modules.buffer] });
  for (const draw of [() => s.svg(), () => s.png(), () => s.text()]) {
    assert.throws(draw, { name: 'Ecc200Error', code: 'option', message: 'modules: 0 bytes for a symbol of 10 x 10 modules' });
  }
});

test('a lone surrogate is refused, not written as U+FFFD', () => {
  const cases = [
    ['\uD800', {}, 1, 'D800'],
    ['ab\uDC00', {}, 3, 'DC00'],
    ['😀\uD83D', {}, 2, 'D83D'],  // a pair counts one character
    ['\uDE00😀', {}, 1, 'DE00'],
    [`${'x'.repeat(100)}\uDBFFy`, {}, 101, 'DBFF'],
    ['日\uD800', { eci: 20 }, 2, 'D800'],  // converted here
    ['€\uDFFF', { eci: 26 }, 2, 'DFFF'],   // converted by the module
  ];
  for (const [data, options, index, code] of cases) {
    for (const f of [encode, encodeSequence]) {
      assert.throws(() => f(data, options), (e) => {
        assert.ok(e instanceof Ecc200Error, String(e));
        assert.equal(e.code, 'charset');
        assert.equal(e.message, `character ${index} (U+${code}, a lone surrogate) is not Unicode text`);
        return true;
      }, `${f.name} ${JSON.stringify(data)}`);
    }
  }
});

test('options are read from the object itself, not its prototype', () => {
  const gs1 = '(01)09521234543213';
  const plain = matrixText(encode(gs1));
  assert.equal(matrixText(encode(gs1, { __proto__: { gs1: true } })), plain);
  assert.equal(matrixText(encode(gs1, Object.create({ gs1: true, size: [24, 24] }))), plain);
  assert.equal(encodeSequence(gs1, { __proto__: { eci: 26 } })[0].features.eci, null);
  const s = encode('x');
  assert.equal(s.svg({ __proto__: { dark: '#ff0000', scale: 3 } }), s.svg());
  // Even when every object has them.
  Object.prototype.gs1 = true;
  Object.prototype.fg = '#ff0000';
  try {
    assert.equal(matrixText(encode(gs1, {})), plain);
    assert.equal(s.svg({}), s.svg());
  } finally {
    delete Object.prototype.gs1;
    delete Object.prototype.fg;
  }
  // Own properties count, from objects of any prototype.
  assert.equal(encode(gs1, Object.assign(Object.create(null), { gs1: true })).features.gs1, true);
  assert.equal(encode(gs1, new (class { gs1 = true; })()).features.gs1, true);
});

test('encodeSequence sets the file id, and its errors name it', () => {
  const data = printable(4000, 11);
  const symbols = encodeSequence(data, { fileId: [17, 42] });
  const dir = mkdtempSync(join(work, 'file-id-'));
  native(data, ['--split', '--file-id', '17,42', '--format', 'matrix', '-o', join(dir, 'seq.txt')]);
  assert.equal(symbols.length, readdirSync(dir).length);
  symbols.forEach((s, i) => {
    assert.deepEqual(s.features.append,
      { index: i + 1, count: symbols.length, fileId1: 17, fileId2: 42 });
    assert.equal(matrixText(s), readFileSync(join(dir, `seq-${i + 1}.txt`), 'utf8'));
  });
  // Without one, the id is derived from the data: another than 17, 42.
  assert.notDeepEqual(encodeSequence(data)[0].features.append.fileId1, 17);
  for (const [f, options, message] of [
    [encodeSequence, { fileId: [1, 255] }, /^encodeSequence: fileId\b/],
    [encodeSequence, { fileId: [1, 2, 3] }, /^encodeSequence: fileId\b/],
    [encodeSequence, { fileId: 7 }, /^encodeSequence: fileId\b/],
    [encodeSequence, { sceme: 'ascii' }, /^encodeSequence: unknown option "sceme"/],
    // A file id with no sequence to number is refused, not dropped.
    [encode, { fileId: [1, 2] }, /^encode: /],
  ]) {
    assert.throws(() => f(data, options), (e) => e instanceof Ecc200Error && e.code === 'option' &&
      message.test(e.message), `${f.name} ${JSON.stringify(options)}`);
  }
});

test('transparent is spelled as the tool spells it; null stays', () => {
  // The PNG's chunks, the image data inflated: the tool deflates otherwise.
  const chunks = (png) => {
    const b = Buffer.from(png), out = [];
    for (let p = 8; p < b.length; p += 12 + b.readUInt32BE(p)) {
      const kind = b.toString('latin1', p + 4, p + 8), body = b.subarray(p + 8, p + 8 + b.readUInt32BE(p));
      out.push([kind, (kind === 'IDAT' ? inflateSync(body) : body).toString('hex')]);
    }
    return out;
  };
  const s = encode('Hello');
  for (const [options, args] of [
    [{ light: 'transparent' }, ['--bg', 'transparent']],
    [{ light: null }, ['--bg', 'transparent']],
    [{ light: 'transparent', dark: '#20208080' }, ['--bg', 'transparent', '--fg', '#20208080']],
    [{ dark: null, light: '#fff8e0' }, ['--fg', 'transparent', '--bg', '#fff8e0']],
  ]) {
    const name = JSON.stringify(options);
    assert.equal(s.svg(options), native('Hello', ['--format', 'svg', '-o', '-', ...args]), name);
    const file = join(work, 'transparent.png');
    native('Hello', ['-o', file, ...args]);
    assert.deepEqual(chunks(s.png(options)), chunks(readFileSync(file)), name);
  }
  assert.throws(() => s.svg({ light: 'clear' }), { name: 'Ecc200Error', code: 'option', message: /^svg: light\b/ });
});

test('a sheet draws as the tool\'s --batch --sheet, taken as its pages fill', async () => {
  const { Sheet } = await import('../package/index.js');
  const lines = Array.from({ length: 30 }, (_, k) => `LOT-${String(k + 1).padStart(4, '0')}`);
  const sheet = new Sheet({ sheet: 'L7160', xdim: 0.5, cropMarks: true });
  const parts = [];
  for (const line of lines) {
    sheet.add(encode(line), line);
    parts.push(sheet.take());
  }
  assert.equal(sheet.pages, 1);
  assert.ok(parts[20].length > 1000, 'the first page taken once full');
  parts.push(sheet.finish());
  assert.deepEqual([sheet.labels, sheet.pages], [30, 2]);
  const pdf = Buffer.concat(parts);
  writeFileSync(join(work, 'lines'), lines.join('\n') + '\n');
  execFileSync(cli, ['--batch', join(work, 'lines'), '--sheet', 'L7160', '--xdim', '0.5mm', '--crop-marks',
    '-o', join(work, 'tool.pdf')], { stdio: 'pipe' });
  // Their streams are compressed by other deflates (the wasm has no zlib):
  // the pages, rasterised, are the same.
  writeFileSync(join(work, 'js.pdf'), pdf);
  for (const name of ['js', 'tool']) {
    execFileSync('pdftoppm', ['-r', '150', '-gray', join(work, `${name}.pdf`), join(work, `${name}-page`)]);
  }
  for (const page of ['1', '2']) {
    assert.deepEqual(readFileSync(join(work, `js-page-${page}.pgm`)), readFileSync(join(work, `tool-page-${page}.pgm`)));
  }

  const roll = new Sheet({ sheet: 'roll', label: '5x5mm', xdim: 0.5 });
  assert.throws(() => roll.add(encode('A')), (e) => e instanceof Ecc200Error && e.code === 'option' &&
    e.message.startsWith('Sheet.add: label 5 x 5 mm: the symbol (10 x 10) measures 7 x 7 mm'));
  assert.equal(Buffer.from(roll.finish().subarray(0, 8)).toString(), '%PDF-1.4');
  assert.throws(() => new Sheet({ sheet: 'a5' }), /sheet: "a5" is not a4, letter, roll/);
  assert.throws(() => new Sheet({ sheet: 'L7160', scale: 0 }), /Sheet: scale 0: /);
});
