// SPDX-License-Identifier: Apache-2.0
// The npm package's conversions (web/package/charsets.js, in Node) against
// the library's (TextToBytes), character by character, for every ECI that
// the package converts itself:
//   node scripts/compare-charsets.mjs [CHARSET_DUMP]
// CHARSET_DUMP is the native dumper (default build/bin/charset_dump, the
// CMake target charset_dump), which says which characters it tried. Prints
// the characters where the two differ, grouped by ECI, and exits 1 if any
// do. web/tests/charsets.test.mjs holds Node to this, and
// web/tests/browser/page.test.mjs holds Chromium's TextDecoder to it.
import { spawn } from 'node:child_process';
import { availableParallelism } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { convert, convertsHere } from '../web/package/charsets.js';
import { compareDumps, dumpPackage, parseDump, report } from '../web/tests/charsets-compare.mjs';

const root = fileURLToPath(new URL('..', import.meta.url));
export const defaultDumper = process.env.ECC200_CHARSET_DUMP ?? join(root, 'build/bin/charset_dump');

/** The ECIs whose text the package converts itself. */
export function packageEcis() {
  const ecis = [];
  for (let eci = 0; eci < 1000; ++eci) if (convertsHere(eci)) ecis.push(eci);
  return ecis;
}

function run(program, args) {
  return new Promise((resolve, reject) => {
    const child = spawn(program, args, { stdio: ['ignore', 'pipe', 'inherit'] });
    const chunks = [];
    child.stdout.on('data', (d) => chunks.push(d));
    child.on('error', reject);
    child.on('close', (status) => {
      if (status === 0) resolve(Buffer.concat(chunks).toString('latin1'));
      else reject(new Error(`${program} ${args.join(' ')}: exit ${status}`));
    });
  });
}

/**
 * The library's tables for the ECIs (parsed, see parseDump), from one
 * dumper process for each few ECIs: a process throws its refusals faster
 * than threads sharing one would.
 */
export async function nativeTables(ecis = packageEcis(), dumper = defaultDumper) {
  const groups = Array.from({ length: Math.min(availableParallelism(), ecis.length) }, () => []);
  ecis.forEach((eci, k) => groups[k % groups.length].push(String(eci)));
  const tables = new Map();
  for (const output of await Promise.all(groups.map((g) => run(dumper, g)))) parseDump(output, tables);
  for (const eci of ecis) if (!tables.has(eci)) throw new Error(`${dumper} gave nothing for ECI ${eci}`);
  return new Map(ecis.map((eci) => [eci, tables.get(eci)]));
}

/** The plan of a dump ([[eci, dense]...]) that matches the native tables. */
export const planOf = (tables) => [...tables].map(([eci, t]) => [eci, t.dense]);

/** The native tables against the package's in Node. */
export async function compareInNode(dumper = defaultDumper) {
  const native = await nativeTables(packageEcis(), dumper);
  return compareDumps(native, parseDump(dumpPackage(convert, planOf(native))));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const result = await compareInNode(process.argv[2]);
  console.log(report(result));
  process.exitCode = result.differences.size > 0 ? 1 : 0;
}
