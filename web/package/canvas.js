// toCanvas: a symbol drawn on an HTMLCanvasElement or an OffscreenCanvas,
// a module a square of whole pixels. The renderer draws the symbol at one
// pixel a module (PBM: the quiet zone, the turn and the reversal applied),
// and its dark pixels are filled here at the scale, in the colours.
import { encode } from './encode.js';
import { RENDER_OPTIONS, checkObject, colour, typeName } from './options.js';

// The drawing options a canvas takes; the rest are the encoder's.
const CANVAS_OPTIONS = ['scale', 'quiet', 'dark', 'light', 'reverse', 'rotate'];

function rgba(value) {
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
 * it: options are encode's and the drawing's (scale, quiet, dark, light,
 * reverse, rotate). Returns the symbol.
 */
export function toCanvas(canvas, options) {
  if (canvas === null || typeof canvas !== 'object' || typeof canvas.getContext !== 'function') {
    throw new TypeError(`canvas: an HTMLCanvasElement or an OffscreenCanvas, not ${typeName(canvas)}`);
  }
  const o = checkObject('options', options);
  if (!('data' in o)) throw new TypeError('toCanvas: options.data, the string or bytes to encode, is missing');
  const drawing = { scale: 1 }, encoding = {};
  let scale = 8;
  for (const key of Object.keys(o)) {
    if (key === 'data') continue;
    if (key === 'scale') scale = o.scale ?? 8;
    else if (CANVAS_OPTIONS.includes(key)) drawing[key] = o[key];
    else if (RENDER_OPTIONS.includes(key)) throw new TypeError(`toCanvas has no option '${key}'`);
    else encoding[key] = o[key];
  }
  const dark = rgba(colour('dark', o.dark, 0x000000ff));
  const light = rgba(colour('light', o.light, 0xffffffff));
  const symbol = encode(o.data, encoding);
  // The scale checked by the renderer, as for every other drawing.
  symbol.pbm({ ...drawing, scale });
  const pbm = symbol.pbm(drawing);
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
