// SPDX-License-Identifier: Apache-2.0
// The loader for browsers, workers and other engines: the wasm fetched
// from beside this file, where bundlers put it (they see the
// new URL(..., import.meta.url) and copy the file), and the package ready
// at import (top-level await). ecc200/inline embeds the bytes instead.
import { checkEngine, createEcc200 } from './instantiate.js';

const wasmUrl = new URL('./lib/ecc200_wasm.wasm', import.meta.url);
const response = await fetch(wasmUrl);
if (!response.ok) {
  throw new Error(`ecc200: ${wasmUrl} could not be fetched (HTTP ${response.status})`);
}
const wasm = await response.arrayBuffer();
checkEngine(wasm);
const M = await createEcc200({ wasm });

export default M;
