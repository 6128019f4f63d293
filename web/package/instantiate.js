// SPDX-License-Identifier: Apache-2.0
// What both loaders share: the check that this engine can run the module,
// and the call of emscripten's loader.
import createEcc200 from './lib/ecc200_wasm.js';

// The loader has no way to report a module that the engine cannot compile:
// validated here first, such a module gives an error, not a wait forever.
export function checkEngine(bytes) {
  if (!WebAssembly.validate(bytes)) {
    throw new Error('ecc200: this JavaScript engine cannot run the module, which needs ' +
      'WebAssembly exception handling (Node.js 20 or later, current browsers)');
  }
}

export { createEcc200 };
