// SPDX-License-Identifier: Apache-2.0
// A CommonJS project's use of the package (package.json as npm init -y
// writes it), compiled with tsc --strict (node16) to require() calls and run.
import ecc200, { encode, Ecc200Error, type Symbol } from 'ecc200';
import required = require('ecc200');

const s: Symbol = encode('Hello, world');
if (s.rows !== 16 || ecc200.encode('A').rows !== 10 || required.encode('B').rows !== 10) {
  throw new Error(`unexpected ${s.rows}x${s.cols}`);
}
if (s.png()[1] !== 0x50 || !s.svg({ inline: true }).startsWith('<svg')) throw new Error('drawing');
try {
  encode('x', { size: [11, 11] });
  throw new Error('no size error');
} catch (e) {
  if (!(e instanceof Ecc200Error)) throw e;
}
console.log(`cjs: ecc200 ${ecc200.version}`);
