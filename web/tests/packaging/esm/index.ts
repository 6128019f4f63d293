// SPDX-License-Identifier: Apache-2.0
// An ES module project's use of the package, compiled with tsc --strict
// (node16, and bundler resolution with the DOM's canvases) and run.
import ecc200, { encode, encodeSequence, Ecc200Error, version, type EncodeOptions, type Symbol } from 'ecc200';

const options: EncodeOptions = { shape: 'rectangle' };
const s: Symbol = encode('Hello, world', options);
if (s.rows >= s.cols || ecc200.encode('Hello, world').rows !== 16) throw new Error(`unexpected ${s.rows}x${s.cols}`);
if (!s.svg({ inline: true }).startsWith('<svg') || !s.svg().startsWith('<?xml')) throw new Error('svg');
if (encodeSequence('x'.repeat(3000)).length !== 2 || ecc200.version !== version) throw new Error('sequence');
try {
  encode('x'.repeat(5000));
  throw new Error('no capacity error');
} catch (e) {
  if (!(e instanceof Ecc200Error) || e.code !== 'capacity') throw e;
}
console.log(`esm: ecc200 ${version}`);
