// SPDX-License-Identifier: Apache-2.0
// Type-checked only (bundler resolution, the DOM's types): toCanvas takes
// both kinds of canvas.
import { toCanvas } from 'ecc200';

export function draw(canvas: HTMLCanvasElement, offscreen: OffscreenCanvas): number {
  return toCanvas(canvas, { data: 'A1', scale: 4 }).rows + toCanvas(offscreen, { data: 'B2', dark: '#102030' }).cols;
}
