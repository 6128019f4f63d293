// SPDX-License-Identifier: Apache-2.0
// The options: JavaScript's idioms translated to the library's, and
// nothing more. Names go from camelCase to the library's snake_case
// (readerInit to reader_init), values to the text the library reads
// (booleans, numbers, [rows, cols] as "RxC", [i, n] as "i/n", [a, b] as
// "a,b", null as the option's "none"); the library knows the names, checks
// the values and words the refusals. Only the object's own properties
// count: one on its prototype is no option.
import M from './load.js';
import { Ecc200Error, errorAt, typeName } from './errors.js';
import { ERR, writeTexts } from './memory.js';

// The drawing options' names, as Python's and segno's: scale, border,
// dark, light for the library's module, quiet, fg, bg, which a drawing
// does not take under their own names.
export const DRAWING_NAMES = Object.freeze({ scale: 'module', border: 'quiet', dark: 'fg', light: 'bg' });
const LIBRARY_DRAWING_NAMES = Object.fromEntries(Object.entries(DRAWING_NAMES).map(([k, v]) => [v, k]));

// The separator of an array's elements, by option; others take ','.
const SEPARATOR = { size: 'x', append: '/' };
// What null stands for, by option; null elsewhere is refused by the library.
const NULL_TEXT = { size: 'auto', eci: 'none', append: 'none', file_id: 'auto', xdim: 'none',
  dpi: 'none', fg: 'transparent', bg: 'transparent', label: 'none', hri: 'none',
  profile: 'none' };

function valueText(fn, key, name, v) {
  switch (typeof v) {
    case 'boolean':
      return v ? 'true' : 'false';
    case 'number':
      return String(v);
    case 'string':
      if (!v.includes('\0')) return v;
      throw new TypeError(`${fn}: ${key}: a string with a NUL character`);
    case 'object':
      if (v === null) return NULL_TEXT[name] ?? 'null';
      if (Array.isArray(v) && v.every((e) => typeof e === 'number' || typeof e === 'string')) {
        return v.join(SEPARATOR[name] ?? ',');
      }
  }
  throw new TypeError(`${fn}: ${key}: a boolean, number, string or array of numbers, not ${typeName(v)}`);
}

/**
 * An options object translated: the names as given and the library's, and
 * the values' text, three entries an option; key names them all, for the
 * handle caches. An options object of none gives the empty list.
 */
export function translate(fn, options, names = undefined) {
  if (options === undefined || options === null) return NONE;
  if (typeof options !== 'object' || Array.isArray(options)) {
    throw new TypeError(`${fn}: options: an object, not ${typeName(options)}`);
  }
  const list = [];
  let key = '';
  for (const k of Object.keys(options)) {
    const v = options[k];
    if (v === undefined) continue;
    if (k.includes('_') || k.includes('\0')) {
      throw new TypeError(`${fn}: option '${k}': options are named in camelCase (readerInit, fileId)`);
    }
    if (names !== undefined && Object.hasOwn(LIBRARY_DRAWING_NAMES, k)) {
      throw new TypeError(`${fn}: option '${k}': a drawing's is named ${LIBRARY_DRAWING_NAMES[k]}`);
    }
    const name = (names !== undefined && Object.hasOwn(names, k) ? names[k] : undefined) ??
      k.replace(/[A-Z]/g, (c) => `_${c.toLowerCase()}`);
    // Captions are lines, each its own option.
    for (const line of name === 'caption' && Array.isArray(v) ? v : [v]) {
      const text = valueText(fn, k, name, line);
      list.push(k, name, text);
      key += `${name}\0${text}\0`;
    }
  }
  return list.length === 0 ? NONE : { list, key };
}

const NONE = Object.freeze({ list: [], key: '' });

// Handles made from translated options, by their key, the oldest freed
// past a few dozen: the same options (a page's, a loop's) set once.
class Handles {
  constructor(make, set, free) {
    this.make = make;
    this.set = set;
    this.free = free;
    this.map = new Map();
  }

  // The handle for the options (plus `extra`, entries as in list), made
  // and set on first use; 0 (the defaults) for none.
  get(fn, options, extra = []) {
    if (options.key === '' && extra.length === 0) return 0;
    const key = extra.length === 0 ? options.key : `${options.key}${extra.join('\0')}`;
    const known = this.map.get(key);
    if (known !== undefined) return known;
    const handle = this.make();
    if (handle === 0) throw new Ecc200Error('memory', 'out of memory for an options handle');
    for (const list of [options.list, extra]) {
      for (let i = 0; i < list.length; i += 3) {
        const [name, value] = writeTexts(list[i + 1], list[i + 2]);
        if (this.set(handle, name, value, ERR) !== 0) {
          this.free(handle);
          throw errorAt(ERR, fn, list.slice(i, i + 3));
        }
      }
    }
    if (this.map.size >= 32) {
      const [oldest, h] = this.map.entries().next().value;
      this.map.delete(oldest);
      this.free(h);
    }
    this.map.set(key, handle);
    return handle;
  }
}

export const encodeHandles = new Handles(M._ecc200_options_new, M._ecc200_options_set,
  M._ecc200_options_free);
export const renderHandles = new Handles(M._ecc200_render_options_new, M._ecc200_render_options_set,
  M._ecc200_render_options_free);

/** The ECI the translated options ask for, -1 for none. */
export function eciOf(options) {
  const { list } = options;
  for (let i = 0; i < list.length; i += 3) {
    if (list[i + 1] === 'eci') return /^\d+$/.test(list[i + 2]) ? Number(list[i + 2]) : -1;
  }
  return -1;
}
