// SPDX-License-Identifier: Apache-2.0
// The npm package's own conversions (web/package/charsets.js, with Node's
// TextDecoder) against the library's, for every ECI it converts and every
// character of the native dumper's plan (scripts/compare-charsets.mjs).
// ECC200_CHARSET_DUMP names the dumper (default build/bin/charset_dump).
import { test } from 'node:test';
import assert from 'node:assert/strict';

import { compareInNode } from '../../scripts/compare-charsets.mjs';
import { report } from './charsets-compare.mjs';

test('the package converts every character as the native library does', async () => {
  const result = await compareInNode();
  assert.ok(result.pairs > 2_000_000, `only ${result.pairs} pairs compared`);
  assert.equal(result.differences.size, 0, report(result, 20));
});
