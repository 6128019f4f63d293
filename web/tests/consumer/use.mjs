// SPDX-License-Identifier: Apache-2.0
// Run inside a project that installed the packed tarball: the package as a
// user gets it, by its name.
import { encode, encodeSequence, Ecc200Error, version } from 'ecc200';

const s = encode('Hello, world');
if (s.rows !== 16 || s.modules.length !== 256) throw new Error(`unexpected symbol ${s.rows}x${s.cols}`);
if (!s.svg().includes('<svg') || s.png()[1] !== 0x50) throw new Error('drawing failed');
if (encodeSequence('x'.repeat(3000)).length !== 2) throw new Error('sequence failed');
try {
  encode('x'.repeat(5000));
  throw new Error('no capacity error');
} catch (e) {
  if (!(e instanceof Ecc200Error) || e.code !== 'capacity') throw e;
}
console.log(`ecc200 ${version}: ${s.rows}x${s.cols}`);
