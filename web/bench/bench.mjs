// SPDX-License-Identifier: Apache-2.0
// The ecc200 package against bwip-js and @zxing/library, in one Node run:
// for each payload the time of one encode (data to module matrix), the
// ratios, and each symbol's size; then the gzipped size of the package's
// WebAssembly and JavaScript.
//
//   (cd web/bench && npm ci) && node web/bench/bench.mjs
//
// bwip-js is asked for its raw matrix (no drawing); @zxing/library's
// DataMatrixWriter in its default encodation (its compact hint throws),
// square symbols as the others. Each figure is the median of seven rounds
// of as many calls as fill about 100 ms, the three encoders' rounds taken
// in turn.
import { readFileSync } from 'node:fs';
import { gzipSync } from 'node:zlib';
import { createRequire } from 'node:module';
import { fileURLToPath } from 'node:url';

import { encode } from '../package/index.js';

const require = createRequire(import.meta.url);
const bwipjs = require('bwip-js');
const zxing = require('@zxing/library');

// Printable ASCII from a fixed linear congruential sequence.
function printable(n) {
  let x = 12345, s = '';
  for (let i = 0; i < n; ++i) {
    x = (x * 1103515245 + 12345) >>> 0;
    s += String.fromCharCode(32 + ((x >>> 16) % 95));
  }
  return s;
}
function digits(n) {
  let x = 777, s = '';
  for (let i = 0; i < n; ++i) {
    x = (x * 1103515245 + 12345) >>> 0;
    s += String.fromCharCode(48 + ((x >>> 16) % 10));
  }
  return s;
}

const GS1 = '(01)09521234543213(17)251231(10)ABC123(21)XYZ7890';
const payloads = [
  { name: 'hello', text: 'Hello, world' },
  { name: 'URL', text: 'https://www.example.com/products/data-matrix?id=4711&lang=en' },
  { name: '1,500 printable', text: printable(1500) },
  { name: '3,000 digits', text: digits(3000) },
  { name: 'GS1', text: GS1, gs1: true },
];

// The GS1 string as @zxing/library takes it: AIs without brackets, GS after
// each variable-length field but the last.
const GS1_PLAIN = '0109521234543213172512311' + '0ABC123\u001d21XYZ7890';

// Each returns the symbol's size, having made its modules.
const ours = (p) => {
  const s = encode(p.text, p.gs1 ? { gs1: true } : undefined);
  if (s.modules.length !== s.rows * s.cols) throw new Error('no modules');
  return [s.rows, s.cols];
};

const bwip = (p) => {
  const [m] = bwipjs.raw(p.gs1
    ? { bcid: 'gs1datamatrix', text: p.text }
    : { bcid: 'datamatrix', text: p.text });
  return [m.pixy, m.pixx];
};

const zxingWriter = new zxing.DataMatrixWriter();
const zxingHints = new Map([[zxing.EncodeHintType.DATA_MATRIX_SHAPE, zxing.DataMatrixSymbolShapeHint.FORCE_SQUARE]]);
const zxingGs1Hints = new Map([...zxingHints, [zxing.EncodeHintType.GS1_FORMAT, true]]);
const zx = (p) => {
  const m = zxingWriter.encode(p.gs1 ? GS1_PLAIN : p.text, zxing.BarcodeFormat.DATA_MATRIX, 0, 0,
    p.gs1 ? zxingGs1Hints : zxingHints);
  return [m.getHeight(), m.getWidth()];
};

// Microseconds a call of each of fs: after 300 ms of warming each, rounds
// of about 100 ms, taken in turn so that the machine's load over time
// weighs on all alike; each figure is its median. A function that throws
// gives its error instead.
function timeAll(fs, p) {
  const calls = fs.map((f) => {
    try {
      f(p);
    } catch (e) {
      return { error: String(e.message ?? e).slice(0, 40) };
    }
    // Warm: long enough for the engine to compile the hot code optimised.
    for (const t = performance.now(); performance.now() - t < 300;) f(p);
    let n = 1;
    for (;;) {
      const t = performance.now();
      for (let i = 0; i < n; ++i) f(p);
      if (performance.now() - t > 20) break;
      n *= 2;
    }
    return { n: Math.max(1, Math.round(n * 5)), rounds: [] };
  });
  for (let r = 0; r < 7; ++r) {
    fs.forEach((f, k) => {
      const c = calls[k];
      if (c.error) return;
      const t = performance.now();
      for (let i = 0; i < c.n; ++i) f(p);
      c.rounds.push(((performance.now() - t) * 1000) / c.n);
    });
  }
  return fs.map((f, k) => {
    const c = calls[k];
    if (c.error) return c;
    c.rounds.sort((x, y) => x - y);
    return { size: f(p), us: c.rounds[3] };
  });
}

const fmt = (us) => (us >= 1000 ? `${(us / 1000).toFixed(2)} ms` : `${us.toFixed(1)} us`);
const size = (r) => (r.size ? `${r.size[0]}x${r.size[1]}` : '-');
const ratio = (them, us) => (them.us ? `${(them.us / us).toFixed(1)}x` : `(${them.error})`);

console.log('payload           ecc200      bwip-js     @zxing/library  vs bwip  vs zxing  sizes (ecc200 / bwip-js / zxing)');
let smaller = true;
for (const p of payloads) {
  const [a, b, c] = timeAll([ours, bwip, zx], p);
  const area = (r) => (r.size ? r.size[0] * r.size[1] : Infinity);
  if (area(a) > area(b) || area(a) > area(c)) smaller = false;
  console.log(`${p.name.padEnd(17)} ${fmt(a.us).padEnd(11)} ${(b.us ? fmt(b.us) : '-').padEnd(11)} ` +
    `${(c.us ? fmt(c.us) : '-').padEnd(15)} ${ratio(b, a.us).padEnd(8)} ${ratio(c, a.us).padEnd(9)} ` +
    `${size(a)} / ${size(b)} / ${size(c)}`);
}
console.log(smaller ? 'no symbol of ecc200 larger than a peer\'s' : 'SOME SYMBOL OF ECC200 IS LARGER THAN A PEER\'S');

const lib = (name) => readFileSync(fileURLToPath(new URL(`../package/${name}`, import.meta.url)));
const files = ['index.js', 'load.js', 'memory.js', 'errors.js', 'options.js', 'symbol.js', 'encode.js',
  'charsets.js', 'lib/layout.js', 'lib/ecc200_wasm.js', 'lib/ecc200_wasm.wasm'];
const gz = files.map((f) => gzipSync(lib(f), { level: 9 }).length);
const total = gz.reduce((x, y) => x + y, 0);
console.log(`gzipped: ${files.map((f, i) => `${f} ${(gz[i] / 1024).toFixed(1)} KiB`).join(', ')}; ` +
  `total ${(total / 1024).toFixed(1)} KiB (${total.toLocaleString('en')} bytes)`);
