// SPDX-License-Identifier: Apache-2.0
// The npm package's conversions (web/package/charsets.js) against the
// library's, as tables of "CODE BYTES" lines (the format of the native
// dumper, tests/encodation/charset_dump.cpp): the parts that run alike in
// Node and in a browser, whose TextDecoder the package reads its tables
// from. scripts/compare-charsets.mjs runs the native side and reports.

const hex = (bytes) => Array.from(bytes, (b) => b.toString(16).toUpperCase().padStart(2, '0')).join('');

/** ECI -> { dense, bytes: Map(code point -> bytes in hexadecimal) }. */
export function parseDump(text, tables = new Map()) {
  let current;
  for (const line of text.split('\n')) {
    if (line === '') continue;
    const [a, b, c] = line.split(' ');
    if (a === 'eci') {
      current = { dense: parseInt(c, 16), bytes: new Map() };
      tables.set(Number(b), current);
    } else {
      current.bytes.set(parseInt(a, 16), b);
    }
  }
  return tables;
}

// The characters a dump covers: all below `dense` but the surrogates, then
// every 0x1000th and U+10FFFF.
function* characters(dense) {
  for (let c = 0; c < dense; ++c) if (c < 0xd800 || c > 0xdfff) yield c;
  for (let c = dense; c < 0x110000; c += 0x1000) yield c;
  yield 0x10ffff;
}

/** The package's conversions as a dump, for [[eci, dense]...]. */
export function dumpPackage(convert, plan) {
  const lines = [];
  for (const [eci, dense] of plan) {
    lines.push(`eci ${eci} ${dense.toString(16).toUpperCase()}`);
    for (const code of characters(dense)) {
      const bytes = convert(String.fromCodePoint(code), eci);
      if (bytes instanceof Uint8Array) lines.push(`${code.toString(16).toUpperCase()} ${hex(bytes)}`);
    }
  }
  return lines.join('\n') + '\n';
}

/**
 * For each ECI of the native tables, the characters where the package's
 * differ: [{ code, native, js }], each side the bytes in hexadecimal or null
 * for a refusal; and the number of (ECI, character) pairs compared.
 */
export function compareDumps(native, js) {
  const differences = new Map();
  let pairs = 0;
  for (const [eci, n] of native) {
    const j = js.get(eci);
    const found = [];
    for (const code of characters(n.dense)) {
      ++pairs;
      const a = n.bytes.get(code) ?? null;
      const b = j?.bytes.get(code) ?? null;
      if (a !== b) found.push({ code, native: a, js: b });
    }
    if (found.length > 0) differences.set(eci, found);
  }
  return { pairs, differences };
}

/** The differences as lines of text, grouped by ECI (at most `limit` lines each). */
export function report({ pairs, differences }, limit = Infinity) {
  const lines = [];
  let total = 0;
  for (const [eci, found] of differences) {
    total += found.length;
    lines.push(`ECI ${eci}: ${found.length}`);
    for (const { code, native, js } of found.slice(0, limit)) {
      const u = code.toString(16).toUpperCase().padStart(4, '0');
      lines.push(`  U+${u} ${String.fromCodePoint(code)}  native ${native ?? '-'}  js ${js ?? '-'}`);
    }
    if (found.length > limit) lines.push(`  ... and ${found.length - limit} more`);
  }
  lines.push(`${total} of ${pairs} (ECI, character) pairs differ`);
  return lines.join('\n');
}
