// SPDX-License-Identifier: Apache-2.0
// Prepended to the loader (--pre-js), inside its factory. Node's synchronous
// load (web/package/load-node.js) passes Module.instantiate(imports), which
// returns a thenable that calls back at once with the instance; Module.ready
// then settles at once too, so that the factory's result can be read before
// it returns. Without Module.instantiate the loader instantiates
// Module.wasm, as it always did.
var WebAssembly = globalThis.WebAssembly;
if (Module['instantiate']) {
  WebAssembly = { 'instantiate': function (wasm, imports) { return Module['instantiate'](imports); } };
  var readyValue;
  var settled = function (value) {
    return { 'then': function (f) { return settled(f ? f(value) : value); } };
  };
  Module['ready'] = { 'then': function (f) {
    if (readyValue === undefined) throw new Error('ecc200: Module.instantiate did not call back at once');
    return settled(f(readyValue));
  } };
  readyPromiseResolve = function (m) { readyValue = m; };
}
