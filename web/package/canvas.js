// SPDX-License-Identifier: Apache-2.0
// toCanvas: a symbol drawn on an HTMLCanvasElement or an OffscreenCanvas,
// a module a square of whole pixels. The renderer draws the symbol at one
// pixel a module (PBM: the quiet zone, the turn and the reversal applied),
// and its dark pixels are filled here at the scale, in the colours.
import { encode } from './encode.js';
import { pbmOf } from './symbol.js';
import { typeName } from './errors.js';

// The drawing options a canvas takes; the rest are the encoder's.
const CANVAS_OPTIONS = ['scale', 'border', 'dark', 'light', 'reverse', 'rotate'];
// Those the renderer's PBM drawing takes as they are.
const PBM_OPTIONS = ['border', 'reverse', 'rotate'];

const COLOUR = /^#([0-9a-fA-F]{6})([0-9a-fA-F]{2})?$/;

// A colour as the drawings take it ('#rrggbb', '#rrggbbaa', 'transparent'
// or null) in the canvas's words.
function rgba(name, v, fallback) {
  if (v === undefined) return fallback;
  if (v === null || (typeof v === 'string' && v.toLowerCase() === 'transparent')) return 'rgba(0, 0, 0, 0)';
  const m = typeof v === 'string' ? COLOUR.exec(v) : null;
  if (!m) throw new TypeError(`toCanvas: ${name}: '#rrggbb', '#rrggbbaa', 'transparent' or null, not ${typeof v === 'string' ? `'${v}'` : typeName(v)}`);
  const value = parseInt(m[1] + (m[2] ?? 'ff'), 16);
  return `rgba(${value >>> 24}, ${(value >>> 16) & 255}, ${(value >>> 8) & 255}, ${(value & 255) / 255})`;
}

// The P4 bitmap's size and where its rows start.
function parsePbm(pbm) {
  const header = /^P4\n(\d+) (\d+)\n/.exec(new TextDecoder('latin1').decode(pbm.subarray(0, 32)));
  if (!header) throw new Error('ecc200: the renderer gave no PBM bitmap');
  return { width: Number(header[1]), height: Number(header[2]), at: header[0].length };
}

/**
 * Encodes options.data and draws the symbol on the canvas, resized to fit
 * it: options are encode's and the drawing's (scale, border, dark, light,
 * reverse, rotate). Returns the symbol.
 */
export function toCanvas(canvas, options) {
  if (canvas === null || typeof canvas !== 'object' || typeof canvas.getContext !== 'function') {
    throw new TypeError(`canvas: an HTMLCanvasElement or an OffscreenCanvas, not ${typeName(canvas)}`);
  }
  if (options === null || typeof options !== 'object' || Array.isArray(options)) {
    throw new TypeError(`toCanvas: options: an object, not ${typeName(options)}`);
  }
  const o = { ...options };
  if (!('data' in o)) throw new TypeError('toCanvas: options.data, the string or bytes to encode, is missing');
  const drawing = { scale: 1 }, encoding = {};
  let scale = 8;
  for (const key of Object.keys(o)) {
    if (key === 'data') continue;
    if (key === 'scale') scale = o.scale ?? 8;
    else if (PBM_OPTIONS.includes(key)) drawing[key] = o[key];
    else if (CANVAS_OPTIONS.includes(key)) continue;
    else encoding[key] = o[key];
  }
  const dark = rgba('dark', o.dark, 'rgba(0, 0, 0, 1)');
  const light = rgba('light', o.light, 'rgba(255, 255, 255, 1)');
  const symbol = encode(o.data, encoding);
  // The scale checked by the renderer, as for every other drawing.
  pbmOf(symbol, { ...drawing, scale }, 'toCanvas');
  const pbm = pbmOf(symbol, drawing, 'toCanvas');
  const { width, height, at } = parsePbm(pbm);
  const ctx = canvas.getContext('2d');
  if (!ctx) throw new Error('ecc200: the canvas gave no 2d context (it has another already)');
  canvas.width = width * scale;
  canvas.height = height * scale;
  ctx.clearRect(0, 0, canvas.width, canvas.height);
  ctx.fillStyle = light;
  ctx.fillRect(0, 0, canvas.width, canvas.height);
  ctx.fillStyle = dark;
  const stride = (width + 7) >> 3;
  for (let y = 0; y < height; ++y) {
    const row = at + y * stride;
    for (let x = 0; x < width;) {
      if (!((pbm[row + (x >> 3)] >> (7 - (x & 7))) & 1)) { ++x; continue; }
      const begin = x;
      while (x < width && ((pbm[row + (x >> 3)] >> (7 - (x & 7))) & 1)) ++x;
      ctx.fillRect(begin * scale, y * scale, (x - begin) * scale, scale);
    }
  }
  return symbol;
}
