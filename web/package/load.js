// SPDX-License-Identifier: Apache-2.0
// The WebAssembly module, for the rest of the package: loaded by the
// module that package.json's "imports" give #load for this environment,
// load-node.js under Node (synchronous: no top-level await, so that
// require() works), load-browser.js elsewhere (fetched).
export { default } from '#load';
