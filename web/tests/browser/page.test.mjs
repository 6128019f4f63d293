// SPDX-License-Identifier: Apache-2.0
// The page (web/page/) in headless Chromium: typing redraws a symbol that
// ZXingReader reads back, module tooltips carry the library's words,
// downloads decode (and none saves a greyed symbol), errors show inline in
// the page's labels, large symbols keep their aspect on a phone, the
// human-readable text and label reach the PDF, EPS and PBM (read back with
// pdftotext and dmtxread), colour and quiet-zone warnings show, text typed
// while the WebAssembly loads is kept, a failed load says so, the fragment
// restores a symbol, and a
// 1,000-character redraw is timed (the figure printed, for the eye: speed is
// not a pass or fail here, where the machine's load decides it); the
// package's character sets, read out of Chromium's decoders, agree with the
// native library's.
//
//   node page.test.mjs            (CHROMIUM=/path/to/chromium to choose the browser)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

import { nativeTables, planOf } from '../../../scripts/compare-charsets.mjs';
import { compareDumps, parseDump, report } from '../charsets-compare.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const webRoot = path.resolve(here, '../..');
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'ecc200-page-'));

// --- a static server for web/ -------------------------------------------------

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.json': 'application/json', '.png': 'image/png', '.svg': 'image/svg+xml',
};
const server = http.createServer((req, res) => {
  const url = new URL(req.url, 'http://localhost');
  let file = path.join(webRoot, decodeURIComponent(url.pathname));
  if (!file.startsWith(webRoot)) return res.writeHead(403).end();
  if (fs.existsSync(file) && fs.statSync(file).isDirectory()) file = path.join(file, 'index.html');
  fs.readFile(file, (err, body) => {
    if (err) return res.writeHead(404).end();
    res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream' }).end(body);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}/page/index.html`;

// --- decoding -------------------------------------------------------------------

// ZXingReader prints the bytes it read and nothing when it finds no symbol.
function decode(pngFile) {
  return execFileSync('ZXingReader', ['-bytes', '-format', 'DataMatrix', pngFile]);
}

function expectBytes(file, text, what) {
  const got = decode(file);
  const want = Buffer.from(text, 'utf8');
  if (!got.equals(want)) {
    throw new Error(`${what}: ZXingReader read ${JSON.stringify(got.toString('utf8'))} (${got.length} bytes), ` +
      `expected ${JSON.stringify(text)} (${file})`);
  }
}

// dmtxread prints the bytes (FNC1 dropped) and exits 1 when it finds nothing.
function dmtxRead(file) {
  try {
    return execFileSync('dmtxread', ['-N1', file]).toString('latin1');
  } catch {
    return '';
  }
}

// --- a tiny runner ----------------------------------------------------------------

const results = [];
async function test(name, fn) {
  const t0 = Date.now();
  try {
    await fn();
    results.push([name, null]);
    console.log(`ok   ${name} (${Date.now() - t0} ms)`);
  } catch (e) {
    results.push([name, e]);
    console.log(`FAIL ${name}\n     ${String(e.stack || e).split('\n').join('\n     ')}`);
  }
}
function assert(cond, message) {
  if (!cond) throw new Error(message);
}
function assertEq(got, want, what) {
  if (got !== want) throw new Error(`${what}: got ${JSON.stringify(got)}, expected ${JSON.stringify(want)}`);
}

// --- the browser --------------------------------------------------------------------

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  // --no-sandbox: CI runs as root; a container's small /dev/shm would crash the renderer.
  args: ['--no-sandbox', '--disable-dev-shm-usage', '--disable-gpu', '--font-render-hinting=none'],
});

const pageErrors = [];
async function open(fragment = '', viewport = { width: 1100, height: 900 }, before = async () => {}) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => pageErrors.push(e.message));
  page.on('console', (m) => m.type() === 'error' && pageErrors.push(m.text()));
  await page.setViewport(viewport);
  await before(page);
  await page.goto(base + fragment);
  await page.waitForSelector('html[data-ready]', { timeout: 15000 });
  return page;
}

// Each download the page starts, by its file name, in window.downloads:
// the anchor's click is the download, so it is seen as the click returns.
const recordDownloads = (page) => page.evaluateOnNewDocument(() => {
  window.downloads = [];
  HTMLAnchorElement.prototype.click = function () { window.downloads.push(this.download); };
});

async function typeText(page, text) {
  await page.click('#text', { clickCount: 3 });
  await page.keyboard.press('Backspace');
  await page.evaluate(() => { document.getElementById('text').value = ''; });
  await page.type('#text', text);
}

// The on-screen symbol as a PNG, for the decoder.
async function shootSymbol(page, name) {
  const file = path.join(tmp, `${name}.png`);
  await (await page.$('#symbol')).screenshot({ path: file });
  return file;
}

async function hover(page, row, col) {
  const { x, y } = await page.evaluate(([r, c]) => {
    const cv = document.getElementById('symbol');
    const rect = cv.getBoundingClientRect();
    const [rows, cols] = document.getElementById('status').textContent.match(/\d+/g).map(Number);
    const m = rect.width / (cols + 4);  // the page draws 2 modules of quiet zone
    return { x: rect.left + (c + 2.5) * m, y: rect.top + (r + 2.5) * m, rows };
  }, [row, col]);
  await page.mouse.move(x, y);
  return page.$eval('#tip', (t) => (t.hidden ? null : t.dataset.hint));
}

async function downloadsTo(page, dir) {
  fs.mkdirSync(dir, { recursive: true });
  const cdp = await page.createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: dir });
}

async function waitForFile(dir, suffix) {
  for (let i = 0; i < 100; ++i) {
    const f = fs.readdirSync(dir).find((n) => n.endsWith(suffix));
    if (f) return path.join(dir, f);
    await new Promise((r) => setTimeout(r, 50));
  }
  throw new Error(`no ${suffix} download in ${dir}`);
}

// --- the tests ----------------------------------------------------------------------

await test('on load: the example text is encoded and the symbol reads back', async () => {
  const page = await open();
  const text = await page.$eval('#text', (t) => t.value);
  assert(text.length > 0, 'no example text');
  expectBytes(await shootSymbol(page, 'example'), text, 'example');
  await page.close();
});

await test('typing redraws: ASCII and Chinese read back, the fragment follows', async () => {
  const page = await open();
  for (const [name, text] of [['ascii', 'Hello, world'], ['chinese', '数据矩阵'], ['mixed', 'Lot 42 / 批号 A-7']]) {
    await typeText(page, text);
    expectBytes(await shootSymbol(page, `typed-${name}`), text, name);
    await page.waitForFunction((t) => new URLSearchParams(location.hash.slice(1)).get('text') === t, { timeout: 3000 },
      text);
  }
  await page.close();
});

await test('tooltips: the corners are finder pattern, data and check modules name their codewords', async () => {
  const page = await open('#text=Hello%2C%20world');
  // The picture is drawn once it is in view.
  await page.$eval('#explain-picture', (e) => e.scrollIntoView());
  await page.waitForSelector('#explain-picture:not(.stale) svg');
  await page.evaluate(() => window.scrollTo(0, 0));
  await page.waitForFunction(() => document.querySelectorAll('#codewords tbody tr').length > 0);
  assertEq(await hover(page, 0, 0), 'finder pattern', 'top-left corner');
  const [rows, cols] = (await page.$eval('#status', (s) => s.textContent)).match(/\d+/g).map(Number);
  assertEq(await hover(page, rows - 1, cols - 1), 'finder pattern', 'bottom-right corner');
  // Inside, along the diagonal: a data module and a check module. Each names
  // its codeword's role and value; the list and the explain picture light
  // that codeword.
  const found = {};
  for (let i = 1; i < Math.min(rows, cols) - 1 && !(found.data && found.check); ++i) {
    const hint = await hover(page, i, i);
    const m = /^(data|check|pad) \d+: (\d+), /.exec(hint ?? '');
    if (!m || found[m[1]]) continue;
    found[m[1]] = hint;
    const lit = await page.$eval('#codewords tr.lit', (tr) => `${tr.dataset.role} ${tr.children[1].textContent}`);
    assertEq(lit, `${m[1]} ${m[2]}`, `codeword lit in the list for ${JSON.stringify(hint)}`);
    const outlined = await page.$eval('#explain-picture g.lit', (g) => g.getAttribute('aria-label'));
    assert(new RegExp(`^${m[1]} \\d+: ${m[2]}, `).test(outlined),
      `hint ${JSON.stringify(hint)}, outlined in the picture ${JSON.stringify(outlined)}`);
  }
  assert(found.data && found.check, `no data and check modules on the diagonal: ${JSON.stringify(found)}`);
  assert(/\nbit [1-8] of 8/.test(found.data), `data hint without its bit: ${JSON.stringify(found.data)}`);
  // keyboard: focus, then arrows walk the modules
  await page.mouse.move(0, 0);
  await page.focus('#symbol');
  await page.keyboard.press('ArrowRight');
  assertEq(await page.$eval('#tip', (t) => `${t.dataset.row},${t.dataset.col}`), '0,1', 'arrow key moves the cursor');
  await page.close();
});

await test('downloads: SVG, PNG and PDF drawn by the library decode to the text', async () => {
  const page = await open('#text=Download%20me%2042');
  const cases = [
    { format: 'svg', unit: 'px', raster: (f, out) => execFileSync('rsvg-convert', ['-o', out, f]) },
    { format: 'png', unit: 'mm', raster: (f, out) => fs.copyFileSync(f, out) },
    { format: 'pdf', unit: 'px', raster: (f, out) => execFileSync('pdftoppm', ['-png', '-r', '150', '-singlefile', f, out.replace(/\.png$/, '')]) },
  ];
  for (const c of cases) {
    const dir = path.join(tmp, `dl-${c.format}`);
    await downloadsTo(page, dir);
    await page.click(`input[name="unit"][value="${c.unit}"]`);
    await page.click(`button[data-format="${c.format}"]`);
    const file = await waitForFile(dir, `.${c.format}`);
    const png = path.join(tmp, `dl-${c.format}.png`);
    c.raster(file, png);
    expectBytes(png, 'Download me 42', `downloaded ${c.format}`);
    if (c.format === 'png') {
      // 0.5 mm at 300 dpi: 6 dots a module, and 2 modules of quiet zone each side
      const cols = Number((await page.$eval('#status', (s) => s.textContent)).match(/× (\d+)/)[1]);
      assertEq(fs.readFileSync(file).readUInt32BE(16), (cols + 4) * 6, 'PNG width in dots');
    }
  }
  await page.close();
});

await test('errors show inline and keep the last symbol greyed', async () => {
  const page = await open('#text=OK');
  const cases = [
    // [what, the input that fails, words the message must hold]
    ['capacity', async () => { await page.select('#size', '10x10'); await typeText(page, 'This text is far too long for ten by ten'); }, /\d/],
    ['GS1 check digit', async () => {
      await page.select('#size', '');
      await page.click('#gs1');
      await typeText(page, '(01)09521234543214');
    }, /\(01\)/],
  ];
  for (const [what, act, words] of cases) {
    await act();
    const error = await page.$eval('#error', (e) => (e.hidden ? '' : e.textContent));
    assert(error.length > 0, `${what}: no inline error`);
    assert(words.test(error), `${what}: message ${JSON.stringify(error)} lacks ${words}`);
    assert(await page.$eval('#symbol', (c) => c.classList.contains('stale') && c.width > 0), `${what}: last symbol not kept greyed`);
    const caption = await page.$eval('#status', (s) => s.textContent);
    assert(!/^\d+ × \d+/.test(caption), `${what}: the caption describes the greyed symbol: ${JSON.stringify(caption)}`);
  }
  // fixing the input clears the error
  await typeText(page, '(01)09521234543213');
  assert(await page.$eval('#error', (e) => e.hidden), 'error still shown after a valid GS1 string');
  assert(!(await page.$eval('#symbol', (c) => c.classList.contains('stale'))), 'symbol still greyed');
  await page.close();
});

await test('while an error shows, no download saves the greyed symbol', async () => {
  const page = await open('#text=OK', undefined, recordDownloads);
  const errors = [
    ['capacity', async () => { await page.select('#size', '10x10'); await typeText(page, 'Far too long for ten by ten'); },
      async () => { await page.select('#size', ''); }],
    ['GS1', async () => { await page.click('#gs1'); await typeText(page, '(01)09521234543214'); },
      async () => { await page.click('#gs1'); }],
    ['ECI', async () => { await page.type('#eci', '1000000'); },
      async () => { await page.$eval('#eci', (e) => { e.value = ''; e.dispatchEvent(new Event('input')); }); }],
  ];
  for (const [what, cause, undo] of errors) {
    await cause();
    assert(await page.$eval('#error', (e) => !e.hidden), `${what}: no error shown`);
    for (const format of ['svg', 'png', 'pdf']) await page.click(`button[data-format="${format}"]`);
    assertEq(JSON.stringify(await page.evaluate(() => window.downloads)), '[]', `${what}: downloads during the error`);
    await undo();
    await typeText(page, 'OK again');
    assert(await page.$eval('#error', (e) => e.hidden), `${what}: error stays after the fix`);
    await page.click('button[data-format="svg"]');
    assertEq((await page.evaluate(() => window.downloads.splice(0))).length, 1, `${what}: download after the fix`);
  }
  await page.close();
});

await test('phone width: large symbols keep their aspect and the keyboard cursor outlines the named module', async () => {
  const page = await open('#text=Aspect', { width: 375, height: 800 });
  for (const [size, dmre] of [['144x144', false], ['120x120', false], ['88x88', false], ['8x144', true]]) {
    if (dmre !== (await page.$eval('#dmre', (c) => c.checked))) await page.click('#dmre');
    await page.select('#size', size);
    const [rows, cols] = size.split('x').map(Number);
    // the drawing inside the canvas's border, and the page's 2 modules of quiet zone
    const box = () => page.$eval('#symbol', (c) => {
      const r = c.getBoundingClientRect();
      return { left: r.left + c.clientLeft, top: r.top + c.clientTop, width: r.width - 2 * c.clientLeft, height: r.height - 2 * c.clientTop };
    });
    await page.focus('#symbol');  // scrolls it into view: measured after
    const b = await box();
    assert(b.width <= 375, `${size}: ${b.width} px wide`);
    const wantHeight = (b.width * (rows + 4)) / (cols + 4);
    assert(Math.abs(b.height - wantHeight) <= 1, `${size}: drawn ${b.width} x ${b.height} px, height should be ${wantHeight}`);
    for (let i = 0; i < Math.min(rows - 1, 30); ++i) await page.keyboard.press('ArrowDown');
    for (let i = 0; i < 40; ++i) await page.keyboard.press('ArrowRight');
    const { row, col, cx, cy } = await page.evaluate(() => {
      const t = document.getElementById('tip');
      const r = document.getElementById('cursor').getBoundingClientRect();
      return { row: Number(t.dataset.row), col: Number(t.dataset.col), cx: r.left + r.width / 2, cy: r.top + r.height / 2 };
    });
    const mx = b.width / (cols + 4), my = b.height / (rows + 4);
    const inRow = Math.floor((cy - b.top) / my) - 2, inCol = Math.floor((cx - b.left) / mx) - 2;
    assertEq(`${inRow},${inCol}`, `${row},${col}`, `${size}: module under the cursor's outline (tooltip's row,col)`);
    await page.keyboard.press('Escape');
    await page.focus('#text');
  }
  await page.close();
});

await test('text typed while the WebAssembly loads is kept and encoded', async () => {
  const page = await browser.newPage();
  page.on('pageerror', (e) => pageErrors.push(e.message));
  await page.setRequestInterception(true);
  let release;
  const held = new Promise((resolve) => { release = resolve; });
  let asked;
  const wasmAsked = new Promise((resolve) => { asked = resolve; });
  page.on('request', async (req) => {
    if (!req.url().endsWith('.wasm')) return req.continue();
    asked();
    await held;
    req.continue();
  });
  await page.goto(base, { waitUntil: 'domcontentloaded' });
  await wasmAsked;
  await typeText(page, 'Typed while loading');
  assert(!(await page.$('html[data-ready]')), 'ready before the WebAssembly came');
  release();
  await page.waitForSelector('html[data-ready="true"]', { timeout: 15000 });
  assertEq(await page.$eval('#text', (t) => t.value), 'Typed while loading', 'text after loading');
  expectBytes(await shootSymbol(page, 'typed-while-loading'), 'Typed while loading', 'typed while loading');
  await page.close();
});

await test('a failed load says what failed and what to do', async () => {
  const cases = [
    ['wasm 404', base, (req) => (req.url().endsWith('.wasm') ? req.respond({ status: 404, body: '' }) : req.continue()),
      /could not be loaded[^]*404[^]*reload/],
    ['file://', `file://${path.join(webRoot, 'page/index.html')}`, (req) => req.continue(), /could not be loaded[^]*serve the folder/],
  ];
  for (const [what, url, answer, words] of cases) {
    const page = await browser.newPage();  // no error listeners: the failures are the point
    await page.setRequestInterception(true);
    page.on('request', answer);
    await page.goto(url);
    await page.waitForSelector('html[data-ready="failed"]', { timeout: 15000 });
    const message = await page.$eval('#error', (e) => (e.hidden || !e.offsetHeight ? '' : e.textContent));
    assert(words.test(message), `${what}: message ${JSON.stringify(message)} lacks ${words}`);
    await page.close();
  }
});

// A field's value as typing it would leave it.
async function setValue(page, selector, value) {
  await page.$eval(selector, (el, v) => {
    el.value = v;
    el.dispatchEvent(new Event('input', { bubbles: true }));
    el.dispatchEvent(new Event('change', { bubbles: true }));
  }, value);
}

await test("option errors use the page's labels, mark their field and go once it is fixed", async () => {
  const page = await open('#text=Labels', undefined, recordDownloads);
  const cases = [
    // [field, bad value, good value, unit, button to press (none: the symbol's own error), message]
    ['scale', '51', '8', 'px', 'png', '#download-error', /^px a module 51: a whole number from 1 to 50$/],
    ['xdim', '25', '0.5', 'mm', 'png', '#download-error', /^mm X-dimension 25: from 0\.05 to 20$/],
    ['quiet', '-1', '2', 'px', 'svg', '#download-error', /^Quiet zone -1: /],
    ['eci', '1000000', '', 'px', null, '#error', /^ECI 1000000: /],
    // The drawing's refusals: under the preview, and from the download pressed.
    ['label', '10x10', '', 'mm', null, '#preview-error', /^Label size 10x10mm: the symbol needs [\d.]+x[\d.]+mm/],
    ['label', '10x10', '', 'mm', 'pdf', '#download-error', /^PDF: Label size 10x10mm: /],
    ['font_size', '3 furlongs', '', 'mm', 'eps', '#download-error', /^EPS: Font size 3 furlongs: /],
    ['profile', 'retail-pos', '', 'px', null, '#error', /^GS1 profile retail-pos: /],
  ];
  for (const [field, bad, good, unit, button, line, words] of cases) {
    await page.click(`input[name="unit"][value="${unit}"]`);
    await setValue(page, `#${field}`, bad);
    if (button) await page.click(`button[data-format="${button}"]`);
    const message = await page.$eval(line, (e) => (e.hidden ? '' : e.textContent));
    assert(words.test(message), `${field} ${bad}: message ${JSON.stringify(message)} lacks ${words}`);
    const invalid = await page.$$eval('[aria-invalid="true"]', (els) => els.map((e) => e.id).join());
    assertEq(invalid, field, `${field} ${bad}: fields marked invalid`);
    await setValue(page, `#${field}`, good);
    assert(await page.$eval(line, (e) => e.hidden), `${field}: message stays after the value is fixed`);
    assertEq(await page.$$eval('[aria-invalid="true"]', (els) => els.length), 0, `${field}: still marked invalid`);
  }
  assertEq(JSON.stringify(await page.evaluate(() => window.downloads)), '[]', 'downloads of refused options');
  await page.close();
});

await test('human-readable GS1 text: the PDF holds the element string and reads back; EPS and PBM too', async () => {
  const gs1 = '(01)09521234543213(17)251231';
  const page = await open(`#text=${encodeURIComponent(gs1)}&gs1=1`);
  await page.select('#hri', 'below');
  await setValue(page, '#caption', 'Sample product');
  await page.click('input[name="unit"][value="mm"]');
  await page.waitForFunction(() => document.querySelector('#preview svg') && !document.querySelector('#preview.stale'));
  const dir = path.join(tmp, 'dl-hri');
  await downloadsTo(page, dir);
  // [format, the file as a picture dmtxread reads]
  const cases = [
    ['pdf', (f, out) => execFileSync('pdftoppm', ['-png', '-r', '150', '-singlefile', f, out.replace(/\.png$/, '')])],
    ['eps', (f, out) => execFileSync('gs', ['-q', '-dSAFER', '-dBATCH', '-dNOPAUSE', '-dEPSCrop', '-sDEVICE=pnggray', '-r150', `-sOutputFile=${out}`, f])],
    ['pbm', (f, out) => fs.copyFileSync(f, out.replace(/\.png$/, '.pbm'))],
  ];
  for (const [format, raster] of cases) {
    await page.click(`button[data-format="${format}"]`);
    const file = await waitForFile(dir, `.${format}`);
    const out = path.join(tmp, `hri-${format}.png`);
    raster(file, out);
    const read = dmtxRead(format === 'pbm' ? out.replace(/\.png$/, '.pbm') : out);
    assertEq(read, '010952123454321317251231', `${format}: dmtxread (FNC1 dropped)`);
    if (format === 'pdf') {
      const words = execFileSync('pdftotext', [file, '-']).toString('utf8');
      assert(words.replace(/\s+/g, '').includes(gs1), `PDF text ${JSON.stringify(words)} lacks ${gs1}`);
      assert(words.includes('Sample product'), `PDF text ${JSON.stringify(words)} lacks the caption`);
    }
  }
  // the PBM holds the text below the symbol: 0.5 mm at 300 dpi is 6 dots a module, 2 of quiet zone
  const rows = Number((await page.$eval('#status', (s) => s.textContent)).match(/^(\d+) ×/)[1]);
  const pbm = fs.readFileSync(await waitForFile(dir, '.pbm'));
  const h = Number(pbm.toString('latin1', 0, 20).match(/^P4\s+\d+\s+(\d+)/)[1]);
  assert(h > (rows + 4) * 6, `PBM ${h} dots high: no room for the text below a ${rows}-row symbol`);
  await page.close();
});

await test('warnings: low contrast between the colours, a quiet zone under 1 module', async () => {
  const page = await open('#text=Warnings');
  const cases = [
    // [dark, light, quiet zone, contrast warning shown, quiet warning shown]
    ['#000000', '#ffffff', '2', false, false],
    ['#777777', '#999999', '2', true, false],
    ['#ffffff', '#000000', '1', false, false],  // light on dark reads
    ['#ff0000', '#00ff00', '0', true, true],  // red on green: 2.9 to 1
  ];
  for (const [dark, light, quiet, contrast, thin] of cases) {
    await setValue(page, '#dark', dark);
    await setValue(page, '#light', light);
    await setValue(page, '#quiet', quiet);
    const shown = await page.evaluate(() => ['contrast-warning', 'quiet-warning'].map((id) => {
      const e = document.getElementById(id);
      return !e.hidden && e.offsetHeight > 0;
    }));
    assertEq(JSON.stringify(shown), JSON.stringify([contrast, thin]), `${dark} on ${light}, quiet ${quiet}: warnings`);
  }
  // the preview draws the colours asked for
  const fills = await page.$$eval('#preview svg [fill]', (els) => els.map((e) => e.getAttribute('fill')));
  assert(fills.includes('#ff0000') && fills.includes('#00ff00'), `preview fills ${JSON.stringify(fills)}`);
  await page.close();
});

await test('DMRE sizes are offered with DMRE ticked; a PNG at mm says the X-dimension it reached', async () => {
  const page = await open('#text=Sizes&size=8x48');
  const dmreOffered = () => page.$eval('#size optgroup[label="DMRE"]', (g) => !g.disabled);
  assert(!(await dmreOffered()), 'DMRE sizes offered without DMRE');
  assertEq(await page.$eval('#size', (s) => s.value), '', 'a DMRE size from the link without DMRE');
  await page.click('#dmre');
  assert(await dmreOffered(), 'DMRE sizes not offered with DMRE');
  await page.select('#size', '8x48');
  await page.click('#dmre');
  assertEq(await page.$eval('#size', (s) => s.value), '', 'the DMRE size kept after DMRE was unticked');
  assert(/^\d+ × \d+/.test(await page.$eval('#status', (s) => s.textContent)), 'no symbol after DMRE was unticked');

  // 0.3 mm at 300 dpi: 3.54 dots, rounded to 4 dots, 0.339 mm
  await page.click('input[name="unit"][value="mm"]');
  await setValue(page, '#xdim', '0.3');
  await page.click('button[data-format="png"]');
  const note = await page.$eval('#download-note', (n) => (n.hidden ? '' : n.textContent));
  assert(/4 dots a module at 300 dpi, an X-dimension of 0\.339 mm/.test(note), `PNG note ${JSON.stringify(note)}`);
  await page.close();
});

await test('the fragment restores text and options', async () => {
  // The automatic choice would mix ASCII and Text here: the plan shows the scheme came from the link.
  const page = await open('#text=Hello%20world&scheme=c40');
  assertEq(await page.$eval('#text', (t) => t.value), 'Hello world', 'text from the fragment');
  assertEq(await page.$eval('#scheme', (s) => s.value), 'c40', 'scheme from the fragment');
  await page.waitForFunction(() => document.querySelectorAll('#plan tbody tr').length > 0);
  const schemes = await page.$$eval('#plan tbody tr td:first-child', (tds) => tds.map((td) => td.textContent));
  assertEq(JSON.stringify(schemes), '["C40"]', 'plan');
  expectBytes(await shootSymbol(page, 'fragment-c40'), 'Hello world', 'c40 from the fragment');

  // options changed on the page travel in the link: a new page shows the same symbol
  await page.select('#shape', 'rectangle');
  await typeText(page, '数据 in a rectangle');
  await page.waitForFunction(() => location.hash.includes('shape=rectangle') &&
    new URLSearchParams(location.hash.slice(1)).get('text') === '数据 in a rectangle');
  const url = page.url();
  const status = await page.$eval('#status', (s) => s.textContent);
  const again = await browser.newPage();
  await again.goto(url);
  await again.waitForSelector('html[data-ready]');
  assertEq(await again.$eval('#text', (t) => t.value), '数据 in a rectangle', 'text after reload');
  assertEq(await again.$eval('#status', (s) => s.textContent), status, 'symbol after reload');
  await again.close();
  await page.close();
});

await test('narrow window: no sideways scrolling, the symbol fits', async () => {
  const page = await open('#text=Narrow', { width: 360, height: 740 });
  const { scroll, width, symbolRight } = await page.evaluate(() => ({
    scroll: document.documentElement.scrollWidth,
    width: window.innerWidth,
    symbolRight: document.getElementById('symbol').getBoundingClientRect().right,
  }));
  assert(scroll <= width, `page ${scroll} px wide in a ${width} px window`);
  assert(symbolRight <= width, `symbol ends at ${symbolRight} px`);
  await page.close();
});

await test('keystrokes on 1,000 characters redraw; the time printed', async () => {
  const page = await open();
  const times = await page.evaluate(() => {
    const box = document.getElementById('text');
    const text = Array.from({ length: 1000 }, (_, i) => 'Data Matrix 0123456789 text, '[i % 29]).join('');
    const out = [];
    // The first calls run before the engine has optimised the WebAssembly: warm up, then time.
    for (let i = 0; i < 50; ++i) {
      box.value = text.slice(0, 990 + (i % 10));
      const t0 = performance.now();
      box.dispatchEvent(new Event('input'));
      if (i >= 20) out.push(performance.now() - t0);
    }
    return out.sort((a, b) => a - b);
  });
  const median = times[times.length >> 1];
  console.log(`     redraw of ~1,000 characters: median ${median.toFixed(2)} ms, max ${times.at(-1).toFixed(2)} ms`);
  assert(await page.$eval('#error', (e) => e.hidden), 'the 1,000 characters did not encode');
  await page.close();
});

// Chromium's TextDecoder is not Node's (its Big5, GBK and EUC-KR follow the
// Encoding Standard): the package's tables, read out of it, against the
// native library's for every character (build/bin/charset_dump, or
// ECC200_CHARSET_DUMP).
await test('the package converts every character as the native library does', async () => {
  const native = await nativeTables();
  const page = await open();
  const dump = await page.evaluate(async (plan) => {
    const { convert } = await import('/package/charsets.js');
    const { dumpPackage } = await import('/tests/charsets-compare.mjs');
    return dumpPackage(convert, plan);
  }, planOf(native));
  await page.close();
  const result = compareDumps(native, parseDump(dump));
  assert(result.differences.size === 0, report(result, 20));
});

await browser.close();
server.close();

if (pageErrors.length) results.push(['no errors in the page', new Error(pageErrors.join('\n'))]);
const failed = results.filter(([, e]) => e);
console.log(`${results.length - failed.length} passed, ${failed.length} failed`);
if (failed.length) {
  for (const [name, e] of failed) console.log(`failed: ${name}: ${e.message}`);
  process.exit(1);
}
fs.rmSync(tmp, { recursive: true, force: true });
