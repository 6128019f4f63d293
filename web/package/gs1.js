// SPDX-License-Identifier: Apache-2.0
// GS1 Digital Link URIs and GS1 element strings, each way, by the library
// (ecc200_digital_link_to_element_string, ecc200_element_string_to_digital_link):
// it checks them and words the refusals.
import M from './load.js';
import { errorAt, typeName } from './errors.js';
import { ERR, OUT, cString, inputBuffer, word, writeInput, writeTexts } from './memory.js';

function checkedText(fn, name, v) {
  if (typeof v !== 'string') throw new TypeError(`${fn}: ${name}: a string, not ${typeName(v)}`);
  if (v.includes('\0')) throw new TypeError(`${fn}: ${name}: a string with a NUL character`);
  return v;
}

// The string the call hands out at OUT, freed.
function takeText(fn, status) {
  if (status !== 0) throw errorAt(ERR, fn);
  const p = word(OUT);
  try {
    return cString(p);
  } finally {
    M._ecc200_string_free(p);
  }
}

/**
 * The GS1 element string of a GS1 Digital Link URI, in brackets:
 * "https://id.gs1.org/01/09506000134352/10/ABC123?17=261231" gives
 * "(01)09506000134352(10)ABC123(17)261231".
 */
export function digitalLinkToElementString(uri) {
  const fn = 'digitalLinkToElementString';
  const n = writeInput(checkedText(fn, 'uri', uri));
  return takeText(fn, M._ecc200_digital_link_to_element_string(inputBuffer(0), n, OUT, ERR));
}

/**
 * The GS1 Digital Link URI of a GS1 element string under domain (default
 * "https://id.gs1.org"): the primary key and its qualifiers in the path,
 * the other AIs in the query, values percent-encoded.
 */
export function elementStringToDigitalLink(elementString, domain = 'https://id.gs1.org') {
  const fn = 'elementStringToDigitalLink';
  checkedText(fn, 'domain', domain);
  const n = writeInput(checkedText(fn, 'elementString', elementString));
  const [d] = writeTexts(domain, '');
  return takeText(fn, M._ecc200_element_string_to_digital_link(inputBuffer(0), n, d, OUT, ERR));
}
