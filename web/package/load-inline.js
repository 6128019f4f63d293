// SPDX-License-Identifier: Apache-2.0
// The loader of the ecc200-inline condition: the wasm's bytes embedded in
// the bundle as base64, for bundlers that do not copy the file that
// new URL(..., import.meta.url) names (esbuild: --conditions=ecc200-inline).
import base64 from './lib/ecc200_wasm_inline.js';
import { checkEngine, createEcc200 } from './instantiate.js';

const text = atob(base64);
const wasm = new Uint8Array(text.length);
for (let i = 0; i < text.length; ++i) wasm[i] = text.charCodeAt(i);
checkEngine(wasm);
const M = await createEcc200({ wasm });

export default M;
