// SPDX-License-Identifier: Apache-2.0
// ecc200: Data Matrix ECC200 symbols (ISO/IEC 16022) from the project's C++
// encoder and renderer, built to WebAssembly, ready at import (top-level
// await). The package calls the library's C interface (ecc200_c.h,
// ecc200_render.h): options are translated to the library's names and
// text, and the library checks them; its refusals are Ecc200Errors with
// the library's message and figures. index.d.ts documents the interface.
export { Ecc200Error } from './errors.js';
export { encode, encodeSequence, sizes, version } from './encode.js';
export { toCanvas } from './canvas.js';
export { digitalLinkToElementString, elementStringToDigitalLink } from './gs1.js';
export { Sheet } from './sheet.js';

import { Ecc200Error } from './errors.js';
import { encode, encodeSequence, sizes, version } from './encode.js';
import { toCanvas } from './canvas.js';
import { digitalLinkToElementString, elementStringToDigitalLink } from './gs1.js';
import { Sheet } from './sheet.js';

// import ecc200 from 'ecc200': the same functions on one object.
export default { Ecc200Error, encode, encodeSequence, sizes, version, toCanvas,
  digitalLinkToElementString, elementStringToDigitalLink, Sheet };
