// SPDX-License-Identifier: Apache-2.0
// Node's loader: the wasm read from the package's lib/ and instantiated
// synchronously, so that the package is ready when import or require
// returns (src/pre.js lets emscripten's loader take the instance at once).
import { readFileSync } from 'node:fs';
import { checkEngine, createEcc200 } from './instantiate.js';

const bytes = readFileSync(new URL('./lib/ecc200_wasm.wasm', import.meta.url));
checkEngine(bytes);
const compiled = new WebAssembly.Module(bytes);
let M;
createEcc200({
  instantiate: (imports) => ({
    then: (f) => f({ instance: new WebAssembly.Instance(compiled, imports), module: compiled }),
  }),
}).then((m) => {
  M = m;
});

export default M;
