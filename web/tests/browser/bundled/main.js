// SPDX-License-Identifier: Apache-2.0
// A user's page, bundled by esbuild and by vite (bundlers.test.mjs): the
// package by its name, drawn on a canvas, on an OffscreenCanvas, and as
// inline SVG.
import ecc200, { toCanvas } from 'ecc200';

try {
  toCanvas(document.getElementById('canvas'), { data: 'On a canvas', scale: 6 });
  const offscreen = new OffscreenCanvas(1, 1);
  toCanvas(offscreen, { data: 'Offscreen', scale: 6, dark: '#000080' });
  const shown = document.getElementById('offscreen');
  shown.width = offscreen.width;
  shown.height = offscreen.height;
  shown.getContext('2d').drawImage(offscreen.transferToImageBitmap(), 0, 0);
  document.getElementById('svg').innerHTML = ecc200.encode('Inline SVG').svg({ inline: true, scale: 6 });
  document.title = 'ready';
} catch (e) {
  document.title = `error: ${e}`;
}
