// SPDX-License-Identifier: Apache-2.0
// toCanvas on a canvas stand-in (Chromium draws the real ones in
// web/tests/browser/bundlers.test.mjs): the canvas takes the symbol's size
// with its quiet zone, the dark pixels are those of the PBM drawing, and bad
// arguments are refused before anything is drawn; svg({ inline: true }).
import assert from 'node:assert/strict';
import test from 'node:test';
import { encode, toCanvas } from '../package/index.js';

// A canvas whose 2d context paints a bitmap of the last fill colour.
function fakeCanvas() {
  const canvas = {
    width: 0, height: 0, pixels: null, calls: 0,
    getContext: () => ({
      fillStyle: '',
      clearRect() { canvas.pixels = new Array(canvas.width * canvas.height).fill(''); },
      fillRect(x, y, w, h) {
        ++canvas.calls;
        for (let j = y; j < y + h; ++j) for (let i = x; i < x + w; ++i) canvas.pixels[j * canvas.width + i] = this.fillStyle;
      },
    }),
  };
  return canvas;
}

test('toCanvas draws the PBM drawing at the scale, in the colours', () => {
  for (const options of [{}, { border: 0, rotate: 90 }, { reverse: true, dark: '#102030', light: '#ffffff80' }]) {
    const canvas = fakeCanvas();
    const symbol = toCanvas(canvas, { data: 'Canvas', shape: 'rectangle', scale: 3, ...options });
    const pbm = symbol.pbm({ ...options, dark: undefined, light: undefined, scale: 3 });
    const [, w, h] = /^P4\n(\d+) (\d+)\n/.exec(new TextDecoder().decode(pbm.subarray(0, 20))).map(Number);
    assert.deepEqual([canvas.width, canvas.height], [w, h]);
    const at = pbm.length - h * ((w + 7) >> 3);
    const dark = options.dark === '#102030' ? 'rgba(16, 32, 48, 1)' : 'rgba(0, 0, 0, 1)';
    for (let y = 0; y < h; ++y) {
      for (let x = 0; x < w; ++x) {
        const bit = (pbm[at + y * ((w + 7) >> 3) + (x >> 3)] >> (7 - (x & 7))) & 1;
        assert.equal(canvas.pixels[y * w + x] === dark, bit === 1, `pixel (${x}, ${y}) with ${JSON.stringify(options)}`);
      }
    }
  }
});

test('toCanvas refuses bad arguments before drawing', () => {
  for (const [canvas, options, error] of [
    [null, { data: 'A' }, /canvas: an HTMLCanvasElement or an OffscreenCanvas/],
    [{}, { data: 'A' }, /canvas: /],
    ['fake', { data: 'A' }, /canvas: /],
    [fakeCanvas(), {}, /options.data/],
    [fakeCanvas(), { data: 'A', dots: 0.5 }, /dots/],
    [fakeCanvas(), { data: 'A', scale: 0 }, /toCanvas: scale 0/],
    [fakeCanvas(), { data: 'A', dark: 'red' }, /dark: .*'red'/],
    [fakeCanvas(), { data: 'A', shape: 'round' }, /shape|round/],
  ]) {
    assert.throws(() => toCanvas(canvas, options), error);
    if (canvas?.calls !== undefined) assert.equal(canvas.calls, 0);
  }
  assert.throws(() => toCanvas(fakeCanvas(), { data: 'x'.repeat(5000) }), { name: 'Ecc200Error', code: 'capacity' });
});

test('svg({ inline: true }) is the <svg> element alone', () => {
  const s = encode('Inline');
  const full = s.svg({ scale: 3 });
  assert.match(full, /^<\?xml /);
  assert.equal(s.svg({ scale: 3, inline: true }), full.slice(full.indexOf('<svg')));
  assert.equal(s.svg({ inline: false }), s.svg());
  assert.throws(() => s.svg({ inline: 1 }), /inline: true or false/);
});
