// SPDX-License-Identifier: Apache-2.0
// require('ecc200'): the same module as import gives (Node loads it
// synchronously), through Node's require of ES modules (20.19, 22.12 and
// later).
'use strict';
try {
  module.exports = require('./index.js');
} catch (e) {
  if (e && e.code === 'ERR_REQUIRE_ESM') {
    throw new Error(`ecc200: require() needs Node.js 20.19 or 22.12 or later (this is ${process.version}); ` +
      'use import, or a later Node.js', { cause: e });
  }
  throw e;
}
