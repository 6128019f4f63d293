// Loads the WebAssembly module: the wasm's bytes read from the file under
// Node, fetched elsewhere, and handed to emscripten's loader. The rest of the
// package imports the module from here.
import createEcc200 from './lib/ecc200_wasm.js';

const wasmUrl = new URL('./lib/ecc200_wasm.wasm', import.meta.url);
const isNode = typeof process === 'object' && process.versions != null &&
  typeof process.versions.node === 'string';

// The wasm's bytes: read from the file under Node, fetched elsewhere.
async function wasmBytes() {
  if (isNode && wasmUrl.protocol === 'file:') {
    const { readFile } = await import('node:fs/promises');
    return readFile(wasmUrl);
  }
  const response = await fetch(wasmUrl);
  if (!response.ok) {
    throw new Error(`ecc200: ${wasmUrl} could not be fetched (HTTP ${response.status})`);
  }
  return response.arrayBuffer();
}

// The loader has no way to report a module that the engine cannot compile:
// validated here first, such a module gives an error, not a wait forever.
const wasm = await wasmBytes();
if (!WebAssembly.validate(wasm)) {
  throw new Error('ecc200: this JavaScript engine cannot run the module, which needs ' +
    'WebAssembly exception handling (Node.js 18 or later, current browsers)');
}
const M = await createEcc200({ wasm });

export default M;
