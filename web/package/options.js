// The options: checked here, before the module sees them (TypeError,
// RangeError), and turned into the module's arguments.

export const SCHEMES = ['auto', 'ascii', 'c40', 'text', 'x12', 'edifact', 'base256'];
export const SHAPES = ['square', 'rectangle', 'any'];
// Flags of ecc_encode (web/src/binding.cpp).
export const TEXT = 1, SEQUENCE = 2, DMRE = 4, GS1 = 8, READER_INIT = 16, PADS_PLAIN = 32,
  ORDER_COMPAT = 64, GS_SEPARATOR = 128;

export function typeName(v) {
  return v === null ? 'null' : Array.isArray(v) ? 'array' : typeof v;
}

export function checkInt(name, v, low, high) {
  if (typeof v !== 'number' || !Number.isInteger(v)) {
    throw new TypeError(`${name}: a whole number, not ${Number.isFinite(v) ? v : typeName(v)}`);
  }
  if (v < low || v > high) throw new RangeError(`${name} ${v}: runs from ${low} to ${high}`);
  return v;
}

export function checkReal(name, v, low, high) {
  if (typeof v !== 'number' || Number.isNaN(v)) throw new TypeError(`${name}: a number, not ${typeName(v)}`);
  if (!(v > low && v <= high)) throw new RangeError(`${name} ${v}: above ${low}, at most ${high}`);
  return v;
}

export function checkBool(name, v) {
  if (typeof v !== 'boolean') throw new TypeError(`${name}: true or false, not ${typeName(v)}`);
  return v;
}

export function checkChoice(name, v, choices) {
  if (typeof v !== 'string') throw new TypeError(`${name}: a string, not ${typeName(v)}`);
  const i = choices.indexOf(v);
  if (i < 0) throw new RangeError(`${name} '${v}': one of ${choices.join(', ')}`);
  return i;
}

// The options' own enumerable properties, each read once, in an object of
// no prototype: an option inherited ({__proto__: {gs1: true}}, or a
// property added to Object.prototype) is no option.
export function checkObject(name, v) {
  if (v === undefined || v === null) return Object.create(null);
  if (typeof v !== 'object' || Array.isArray(v)) throw new TypeError(`${name}: an object, not ${typeName(v)}`);
  const own = Object.create(null);
  for (const key of Object.keys(v)) own[key] = v[key];
  return own;
}

export function checkNames(what, options, known) {
  for (const key of Object.keys(options)) {
    if (!known.includes(key)) {
      throw new TypeError(`${what} has no option '${key}'; they are ${known.join(', ')}`);
    }
  }
}

const ENCODE_OPTIONS = ['scheme', 'shape', 'size', 'dmre', 'gs1', 'gs_separator', 'eci',
  'reader_init', 'append', 'pads', 'order144'];
// A sequence numbers its symbols itself: a file id, no position.
const SEQUENCE_OPTIONS = ENCODE_OPTIONS.map((name) => (name === 'append' ? 'file_id' : name));

// The arguments of ecc_encode after the input's length: flags, scheme,
// shape, rows, cols, eci, append index, count, file id 1 and 2.
export function encodeArguments(options, sequence) {
  if (options === undefined) return [sequence ? SEQUENCE : 0, 0, 0, 0, 0, -1, 0, 0, 0, 0];
  const o = checkObject('options', options);
  checkNames(sequence ? 'encodeSequence' : 'encode', o, sequence ? SEQUENCE_OPTIONS : ENCODE_OPTIONS);
  let flags = sequence ? SEQUENCE : 0;
  const scheme = o.scheme === undefined ? 0 : checkChoice('scheme', o.scheme, SCHEMES);
  const shape = o.shape === undefined ? 0 : checkChoice('shape', o.shape, SHAPES);
  let rows = 0, cols = 0;
  if (o.size !== undefined && o.size !== null) {
    let size = o.size;
    if (typeof size === 'string') {
      const m = /^(\d+)[xX](\d+)$/.exec(size);
      if (!m) throw new RangeError(`size '${size}': [rows, cols] or 'ROWSxCOLS', e.g. [16, 48] or '16x48'`);
      size = [Number(m[1]), Number(m[2])];
    }
    if (!Array.isArray(size)) throw new TypeError(`size: [rows, cols] or 'ROWSxCOLS', not ${typeName(size)}`);
    if (size.length !== 2) throw new RangeError(`size: [rows, cols], two numbers, not ${size.length}`);
    rows = checkInt('size rows', size[0], 8, 144);
    cols = checkInt('size cols', size[1], 8, 144);
  }
  if (o.dmre !== undefined && checkBool('dmre', o.dmre)) flags |= DMRE;
  if (o.gs1 !== undefined && checkBool('gs1', o.gs1)) flags |= GS1;
  if (o.gs_separator !== undefined && checkBool('gs_separator', o.gs_separator)) flags |= GS_SEPARATOR;
  if (o.reader_init !== undefined && checkBool('reader_init', o.reader_init)) flags |= READER_INIT;
  if (o.pads !== undefined && checkChoice('pads', o.pads, ['iso', 'plain']) === 1) flags |= PADS_PLAIN;
  if (o.order144 !== undefined && checkChoice('order144', o.order144, ['iso', 'compat']) === 1) {
    flags |= ORDER_COMPAT;
  }
  const eci = o.eci === undefined || o.eci === null ? -1 : checkInt('eci', o.eci, 0, 999999);
  let index = 0, count = 0, id1 = 0, id2 = 0;
  if (o.append !== undefined && o.append !== null) {
    const a = o.append;
    if (!Array.isArray(a)) throw new TypeError(`append: [index, count] or [index, count, fileId1, fileId2], not ${typeName(a)}`);
    if (a.length !== 2 && a.length !== 4) {
      throw new RangeError(`append: [index, count] or [index, count, fileId1, fileId2], not ${a.length} numbers`);
    }
    count = checkInt('append count', a[1], 2, 16);
    index = checkInt('append index', a[0], 1, count);
    if (a.length === 4) {
      id1 = checkInt('append fileId1', a[2], 1, 254);
      id2 = checkInt('append fileId2', a[3], 1, 254);
    }
  }
  if (o.file_id !== undefined && o.file_id !== null) {
    const f = o.file_id;
    if (!Array.isArray(f)) throw new TypeError(`file_id: [id1, id2], not ${typeName(f)}`);
    if (f.length !== 2) throw new RangeError(`file_id: [id1, id2], two numbers, not ${f.length}`);
    id1 = checkInt('file_id id1', f[0], 1, 254);
    id2 = checkInt('file_id id2', f[1], 1, 254);
  }
  return [flags, scheme, shape, rows, cols, eci, index, count, id1, id2];
}

export const RENDER_OPTIONS = ['scale', 'xdim', 'dpi', 'quiet', 'dark', 'light', 'reverse', 'rotate', 'dots'];
const COLOUR = /^#([0-9a-fA-F]{6})([0-9a-fA-F]{2})?$/;

// 'transparent' (any case) as the tool spells it, and null, are the
// library's transparent: white of alpha 0.
const TRANSPARENT = 0xffffff00;

export function colour(name, v, fallback) {
  if (v === undefined) return fallback;
  if (v === null) return TRANSPARENT;
  if (typeof v !== 'string') {
    throw new TypeError(`${name}: '#rrggbb', '#rrggbbaa', 'transparent' or null, not ${typeName(v)}`);
  }
  if (v.toLowerCase() === 'transparent') return TRANSPARENT;
  const m = COLOUR.exec(v);
  if (!m) throw new RangeError(`${name} '${v}': '#rrggbb', '#rrggbbaa', 'transparent' or null`);
  return parseInt(m[1] + (m[2] ?? 'ff'), 16);
}

