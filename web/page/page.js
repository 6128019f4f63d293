// SPDX-License-Identifier: Apache-2.0
// The page: encodes the text box as you type with the ecc200 package, draws
// the symbol on a canvas from its modules, explains it (the library's words
// for every module and codeword), previews the label the package draws (its
// SVG, with the human-readable text, colours and label size) and downloads
// it as SVG, PNG, PDF, EPS or PBM.
// The fragment (#text=...&scheme=...) carries the text and the options.
// The package is loaded after the page is up: a failed load shows what to
// do, and text typed meanwhile is kept. The options are the library's to
// check; its messages are shown in the page's labels.
// The package is imported once the page is up, so that a failed load can
// say so and text typed while the WebAssembly loads is kept.
let ecc200 = null;
let encode = null;

const $ = (id) => document.getElementById(id);
const form = $('form');
const textBox = $('text');
const canvas = $('symbol');
const cursor = $('cursor');
const tip = $('tip');
const statusLine = $('status');
const errorLine = $('error');
const explainPanel = $('explain');
const downloadButtons = [...form.querySelectorAll('button[data-format]')];

const EXAMPLE = 'Hello, world! ECC200 0123456789';
const QUIET = 2;        // modules of quiet zone drawn around the symbol on screen
const MAX_SIDE = 440;   // CSS pixels the symbol grows to at most
const MIN_MODULE = 4;   // CSS pixels a module at least (decoders want a few)

// The symbol sizes, from the library (ISO/IEC 16022 squares and
// rectangles, then the DMRE rectangles of ISO/IEC 21471), by group.
const SIZE_GROUPS = {
  square: (z) => !z.dmre && z.rows === z.cols,
  rectangle: (z) => !z.dmre && z.rows !== z.cols,
  DMRE: (z) => z.dmre,
};

// Options as the form holds them; the defaults are left out of the fragment.
const FIELDS = {
  scheme: { el: $('scheme'), def: 'auto' },
  shape: { el: $('shape'), def: 'square' },
  size: { el: $('size'), def: '' },
  eci: { el: $('eci'), def: '' },
  order144: { el: $('order144'), def: 'iso' },
  dmre: { el: $('dmre'), def: false },
  gs1: { el: $('gs1'), def: false },
  reader_init: { el: $('reader_init'), def: false },
  // The GS1 application: the encoder checks its AIs, the drawing its X-dimensions.
  profile: { el: $('profile'), def: '' },
};

let symbol = null;      // the last good symbol
let explained = null;   // symbol.explain(), computed when first needed
let highlighted = null; // the codeword group lit in the explain picture
let pictureOrigin = { x: 0, y: 0 };  // the symbol's top-left module in the explain picture

function fillSizes() {
  const select = FIELDS.size.el;
  for (const [group, inGroup] of Object.entries(SIZE_GROUPS)) {
    const og = document.createElement('optgroup');
    og.label = group;
    for (const { rows: r, cols: c } of ecc200.sizes.filter(inGroup)) {
      og.append(new Option(`${r} × ${c}`, `${r}x${c}`));
    }
    select.append(og);
  }
}

// The DMRE sizes are offered while DMRE is ticked; a DMRE size chosen
// (or restored from a link) without it falls back to the smallest that fits.
function syncDmreSizes() {
  const select = FIELDS.size.el;
  const og = select.querySelector('optgroup[label="DMRE"]');
  if (!og) return;
  og.disabled = !FIELDS.dmre.el.checked;
  if (og.disabled && select.selectedOptions[0]?.parentElement === og) select.value = '';
}

function fieldValue(f) {
  return f.el.type === 'checkbox' ? f.el.checked : f.el.value;
}

function setField(f, v) {
  if (f.el.type === 'checkbox') f.el.checked = v === true || v === '1' || v === 'true';
  else if (f.el.tagName === 'SELECT' && ![...f.el.options].some((o) => o.value === v)) f.el.value = f.def;
  else f.el.value = v;
}

function readOptions() {
  const v = (k) => fieldValue(FIELDS[k]);
  const eci = v('eci').trim();
  return {
    scheme: v('scheme'),
    shape: v('shape'),
    size: v('size') ? v('size').split('x').map(Number) : null,
    dmre: v('dmre'),
    gs1: v('gs1'),
    eci: eci === '' ? null : Number(eci),
    readerInit: v('reader_init'),
    order144: v('order144'),
    profile: v('profile') || null,
  };
}

// --- the fragment -----------------------------------------------------------

function fragment() {
  const parts = [`text=${encodeURIComponent(textBox.value)}`];
  for (const [k, f] of Object.entries(FIELDS)) {
    const v = fieldValue(f);
    if (v !== f.def) parts.push(`${k}=${v === true ? '1' : encodeURIComponent(v)}`);
  }
  return '#' + parts.join('&');
}

// keepText: the text box keeps what is in it (typed while the page loaded).
function restoreFragment(keepText = false) {
  const params = new URLSearchParams(location.hash.slice(1));
  if (![...params.keys()].length) return false;
  if (!keepText) textBox.value = params.get('text') ?? EXAMPLE;
  for (const [k, f] of Object.entries(FIELDS)) setField(f, params.has(k) ? params.get(k) : f.def);
  return true;
}

let hashTimer = 0;
function scheduleFragment() {
  // replaceState is rate-limited by browsers: write the fragment once typing pauses.
  clearTimeout(hashTimer);
  hashTimer = setTimeout(() => {
    const h = fragment();
    if (h !== location.hash) history.replaceState(null, '', h);
  }, 150);
}

// --- drawing ----------------------------------------------------------------

// The width the symbol may take, kept by a ResizeObserver so that a redraw
// never forces a layout.
let available = MAX_SIDE;
function moduleSize(cols, rows) {
  const avail = Math.min(MAX_SIDE, available || MAX_SIDE);
  return Math.max(MIN_MODULE, Math.floor(avail / (Math.max(cols, rows) + 2 * QUIET)));
}

// One pixel a module into a small image, then scaled up without smoothing:
// about a millisecond even for 144 x 144.
const bitmap = document.createElement('canvas');
function drawSymbol(s) {
  const w = s.cols + 2 * QUIET;
  const h = s.rows + 2 * QUIET;
  bitmap.width = w;
  bitmap.height = h;
  const bctx = bitmap.getContext('2d');
  const img = bctx.createImageData(w, h);
  const px = new Uint32Array(img.data.buffer);
  px.fill(0xffffffff);
  const m = s.modules;
  for (let r = 0; r < s.rows; ++r) {
    const base = (r + QUIET) * w + QUIET;
    const row = r * s.cols;
    for (let c = 0; c < s.cols; ++c) if (m[row + c]) px[base + c] = 0xff000000;
  }
  bctx.putImageData(img, 0, 0);
  canvas.parentElement.hidden = false;

  const css = moduleSize(s.cols, s.rows);
  const dpr = window.devicePixelRatio || 1;
  const dev = Math.max(1, Math.round(css * dpr));
  const ctx = canvas.getContext('2d');
  if (canvas.width !== w * dev || canvas.height !== h * dev) {
    canvas.width = w * dev;
    canvas.height = h * dev;
    // The width only: the height follows the canvas's aspect (height: auto)
    // when max-width narrows it on a small screen.
    canvas.style.width = `${(w * dev) / dpr}px`;
  }
  ctx.imageSmoothingEnabled = false;
  ctx.drawImage(bitmap, 0, 0, canvas.width, canvas.height);
}

const count = (x) => (typeof x === 'number' ? x : x?.length ?? 0);
const SCHEME_NAMES = { ascii: 'ASCII', c40: 'C40', text: 'Text', x12: 'X12', edifact: 'EDIFACT', base256: 'Base256' };
const schemeName = (s) => SCHEME_NAMES[String(s).toLowerCase()] ?? String(s);

function describe(s) {
  const data = count(s.dataCodewords);
  const used = count(s.dataUsed);
  const check = count(s.checkCodewords);
  const schemes = [...new Set((s.plan ?? []).map((p) => schemeName(p.scheme)))].join(' + ') || 'no data';
  const f = s.features ?? {};
  const extras = [f.gs1 && 'GS1', (f.eci ?? null) !== null && f.eci !== false && `ECI ${f.eci}`,
    f.readerInit && 'reader programming', f.append && 'structured append', f.macro && 'macro']
    .filter(Boolean).join(', ');
  return `${s.rows} × ${s.cols} · ${schemes} · ${used} of ${data} data codewords used, ${check} check` +
    (extras ? ` · ${extras}` : '');
}

// The library's messages name its options and the function called
// ("png: scale 0: ..."): the page shows its own labels. Returns the message
// and the field it concerns (the text box unless an option is named).
const LABELS = {
  eci: ['ECI', 'eci'], scale: ['px a module', 'scale'], xdim: ['mm X-dimension', 'xdim'], dpi: ['dpi', 'dpi'],
  border: ['Quiet zone', 'quiet'], size: ['Size', 'size'], shape: ['Shape', 'shape'], scheme: ['Encodation', 'scheme'],
  order144: ['144 × 144 order', 'order144'], dmre: ['DMRE rectangles', 'dmre'], gs1: ['GS1', 'gs1'],
  readerInit: ['reader programming', 'reader_init'], profile: ['GS1 profile', 'profile'],
  hri: ['Human-readable text', 'hri'], caption: ['Caption', 'caption'], fontSize: ['Font size', 'font_size'],
  label: ['Label size', 'label'], dark: ['Dark', 'dark'], light: ['Light', 'light'], reverse: ['reverse', 'reverse'],
  rotate: ['Rotation', 'rotate'], dots: ['Dots', 'dots'],
};
function pageMessage(e) {
  let message = e && e.message ? e.message : String(e);
  message = message.replace(/^(encode|svg|png|pdf|eps|pbm): /, (_, fn) => (fn === 'encode' ? '' : `${fn.toUpperCase()}: `));
  const m = /^((?:[A-Z]+: )?)([A-Za-z0-9]+)([ :])/.exec(message);
  const label = m && Object.hasOwn(LABELS, m[2]) ? LABELS[m[2]] : null;
  if (!label) return { message, field: textBox };
  return { message: m[1] + label[0] + message.slice(m[1].length + m[2].length), field: $(label[1]) };
}

// While no symbol matches the text and options, the downloads are off:
// they would save the last good symbol, which is greyed on screen.
function setDownloads(enabled) {
  for (const b of downloadButtons) b.disabled = !enabled;
}

let invalidField = null;  // the field the error is about, marked aria-invalid
function showError(message, field = textBox) {
  errorLine.textContent = message;
  errorLine.hidden = false;
  canvas.classList.add('stale');
  $('preview').classList.add('stale');
  invalidField?.removeAttribute('aria-invalid');
  invalidField = field;
  field.setAttribute('aria-invalid', 'true');
  setDownloads(false);
  // The caption must not describe the greyed symbol as if it were this text's.
  statusLine.textContent = symbol ? 'Greyed: the last symbol that encoded, not this text with these options.' : '';
}

function clearError() {
  errorLine.hidden = true;
  errorLine.textContent = '';
  canvas.classList.remove('stale');
  invalidField?.removeAttribute('aria-invalid');
  invalidField = null;
  setDownloads(true);
}

// Encodes and draws; the explain view follows when the browser is idle.
function redraw() {
  syncDmreSizes();
  let s;
  try {
    const eci = FIELDS.eci.el.value.trim();
    if (eci !== '' && !/^\d+$/.test(eci)) throw new RangeError('eci: a whole number, 0 to 999999');
    s = encode(textBox.value, readOptions());
  } catch (e) {
    const { message, field } = pageMessage(e);
    showError(message, field);
    scheduleFragment();
    return;
  }
  clearError();
  symbol = s;
  explained = null;
  drawSymbol(s);
  statusLine.textContent = describe(s);
  canvas.setAttribute('aria-label', `Data Matrix symbol, ${s.rows} by ${s.cols} modules`);
  hideTip();
  scheduleFragment();
  scheduleExplain();
  schedulePreview();
}

// --- tooltips -----------------------------------------------------------------

function explanation() {
  if (symbol && !explained) explained = symbol.explain();
  return explained;
}

let focusCell = null;  // [row, col] of the module under the pointer or the keyboard

// The canvas's drawing on screen: its box inside the border.
function canvasBox() {
  const r = canvas.getBoundingClientRect();
  const bx = canvas.clientLeft;
  const by = canvas.clientTop;
  return { left: r.left + bx, top: r.top + by, width: r.width - 2 * bx, height: r.height - 2 * by };
}

function cellAt(ev) {
  const rect = canvasBox();
  const w = symbol.cols + 2 * QUIET;
  const h = symbol.rows + 2 * QUIET;
  const col = Math.floor(((ev.clientX - rect.left) / rect.width) * w) - QUIET;
  const row = Math.floor(((ev.clientY - rect.top) / rect.height) * h) - QUIET;
  return [row, col];
}

function hintOf(row, col) {
  if (row < 0 || col < 0 || row >= symbol.rows || col >= symbol.cols) return 'quiet zone';
  return explanation().hint(row, col);
}

function showTip(row, col, anchorX, anchorY) {
  if (!symbol) return;
  focusCell = [row, col];
  const inside = row >= 0 && col >= 0 && row < symbol.rows && col < symbol.cols;
  const text = hintOf(row, col);
  tip.textContent = inside ? `row ${row + 1}, column ${col + 1}\n${text}` : text;
  tip.dataset.row = row;
  tip.dataset.col = col;
  tip.dataset.hint = text;
  tip.hidden = false;
  // place it beside the module, inside the window
  const rect = canvasBox();
  const mx = rect.width / (symbol.cols + 2 * QUIET);
  const my = rect.height / (symbol.rows + 2 * QUIET);
  const x = anchorX ?? rect.left + (col + QUIET + 1) * mx;
  const y = anchorY ?? rect.top + (row + QUIET + 1) * my;
  const tw = tip.offsetWidth;
  tip.style.left = `${Math.max(4, Math.min(x + 12, document.documentElement.clientWidth - tw - 4)) + scrollX}px`;
  tip.style.top = `${y + 12 + scrollY}px`;
  if (inside) {
    cursor.hidden = false;
    const stageRect = canvas.parentElement.getBoundingClientRect();
    cursor.style.left = `${rect.left - stageRect.left + (col + QUIET) * mx}px`;
    cursor.style.top = `${rect.top - stageRect.top + (row + QUIET) * my}px`;
    cursor.style.width = `${mx}px`;
    cursor.style.height = `${my}px`;
  } else {
    cursor.hidden = true;
  }
  highlightCodeword(codewordAt(row, col));
  revealLitRow();
}

function hideTip() {
  tip.hidden = true;
  cursor.hidden = true;
  focusCell = null;
  highlightCodeword(null);
}

// The codeword (its number from 1, as the list's data-index) that the
// module at (row, col) is a bit of, from the symbol's module map; null for
// the finder, the clock and the corner fill.
function codewordAt(row, col) {
  if (!symbol || row < 0 || col < 0 || row >= symbol.rows || col >= symbol.cols) return null;
  const m = symbol.moduleMap[row * symbol.cols + col];
  return m.kind === 'codeword' ? String(m.codeword) : null;
}

// Pointer moves (and taps, where there is no hover) show the module's hint.
function pointAt(ev) {
  if (!symbol) return;
  const [row, col] = cellAt(ev);
  if (focusCell && focusCell[0] === row && focusCell[1] === col) return;
  showTip(row, col, ev.clientX, ev.clientY);
}
canvas.addEventListener('mousemove', pointAt);
canvas.addEventListener('pointerdown', pointAt);
canvas.addEventListener('mouseleave', hideTip);
canvas.addEventListener('blur', hideTip);
canvas.addEventListener('focus', () => symbol && !focusCell && showTip(0, 0));
canvas.addEventListener('keydown', (ev) => {
  if (!symbol) return;
  const moves = { ArrowUp: [-1, 0], ArrowDown: [1, 0], ArrowLeft: [0, -1], ArrowRight: [0, 1] };
  const d = moves[ev.key];
  if (!d) {
    if (ev.key === 'Escape') hideTip();
    return;
  }
  ev.preventDefault();
  const [r, c] = focusCell ?? [0, 0];
  showTip(Math.max(0, Math.min(symbol.rows - 1, r + d[0])), Math.max(0, Math.min(symbol.cols - 1, c + d[1])));
});

// --- the explain view -------------------------------------------------------

const escapeHtml = (s) => String(s).replace(/[&<>"]/g, (ch) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' })[ch]);

function range(a, b) {
  // [a, b) shown from 1, inclusive
  return b <= a ? '—' : b - a === 1 ? `${a + 1}` : `${a + 1}–${b}`;
}

function renderPlan(s) {
  const rows = (s.plan ?? []).map((p) =>
    `<tr><td>${escapeHtml(schemeName(p.scheme))}</td><td>${range(p.begin, p.end)}</td>` +
    `<td>${range(p.firstCodeword, p.endCodeword)}</td></tr>`);
  $('plan').tBodies[0].innerHTML = rows.join('') || '<tr><td colspan="3">no data</td></tr>';
}

// The plan and the codeword list: a few milliseconds even for 144 x 144.
function renderLists() {
  if (!symbol) return;
  const e = explanation();
  renderPlan(symbol);
  const counters = { data: 0, pad: 0, check: 0 };
  // Codewords are numbered from 1, as the hints number them; data-n counts
  // each role's codewords from 1, as the explain picture's labels do.
  const rows = e.codewords.map((cw, i) => {
    const role = String(cw.role);
    const k = (cw.index ?? i) + 1;
    counters[role] = (counters[role] ?? 0) + 1;
    return `<tr data-index="${k}" data-role="${escapeHtml(role)}" data-n="${counters[role]}">` +
      `<td>${k}</td><td>${cw.value}</td><td>${escapeHtml(role)}</td><td>${escapeHtml(cw.meaning)}</td></tr>`;
  });
  $('codewords').tBodies[0].innerHTML = rows.join('');
  highlighted = null;
}

// The library's explain picture: an element a module, so a tenth of a
// second and more to put into the page. Drawn once typing has paused, and
// only while it can be seen.
const picture = $('explain-picture');
let pictureOf = null;  // the symbol the picture shows
let pictureVisible = false;
const LARGE_PICTURE = 600;  // codewords; above, the picture waits to be asked for
let largePictures = false;
function renderPicture() {
  if (!symbol || pictureOf === symbol || !explainPanel.open || !pictureVisible) return;
  pictureOf = symbol;
  if (symbol.codewords.length > LARGE_PICTURE && !largePictures) {
    picture.innerHTML = `<p class="ask">${symbol.rows} × ${symbol.cols}: ${symbol.codewords.length} codewords. ` +
      '<button type="button">Draw the picture</button> (about a second each time typing pauses)</p>';
    picture.querySelector('button').addEventListener('click', () => {
      largePictures = true;
      pictureOf = null;
      renderPicture();
    });
    picture.classList.remove('stale');
    return;
  }
  picture.innerHTML = explanation().svg({});
  const svg = picture.querySelector('svg');
  if (svg) {
    svg.removeAttribute('width');
    svg.removeAttribute('height');
    svg.setAttribute('role', 'img');
    // The module tooltips come from hint(); the codewords keep their words as labels.
    for (const t of svg.querySelectorAll('g[data-codeword] > title')) {
      t.parentElement.setAttribute('aria-label', t.textContent);
      t.remove();
    }
    // The picture's units are modules; the finder pattern's left column
    // starts at the symbol's top-left corner.
    const finder = [...svg.querySelectorAll('g[data-role="finder"] rect')];
    pictureOrigin = {
      x: Math.min(...finder.map((r) => Number(r.getAttribute('x')))),
      y: Math.min(...finder.map((r) => Number(r.getAttribute('y')))),
    };
  }
  picture.classList.remove('stale');
  highlighted = null;
}
new IntersectionObserver(([entry]) => {
  pictureVisible = entry.isIntersecting;
  if (pictureVisible) setTimeout(renderPicture, 0);
}).observe(picture);

let listsTimer = 0;
let pictureTimer = 0;
function scheduleExplain() {
  clearTimeout(listsTimer);
  clearTimeout(pictureTimer);
  if (pictureOf) picture.classList.add('stale');
  if (!explainPanel.open) return;
  // After the keystroke's redraw, once typing pauses.
  listsTimer = setTimeout(renderLists, 120);
  pictureTimer = setTimeout(renderPicture, 500);
}
explainPanel.addEventListener('toggle', () => {
  if (!explainPanel.open) return;
  renderLists();
  renderPicture();
});

function highlightCodeword(index) {
  if (highlighted) {
    for (const el of highlighted) el.classList.remove('lit');
    highlighted = null;
  }
  if (index == null) return;
  highlighted = [
    ...document.querySelectorAll(`#explain-picture g[data-codeword="${index}"], #codewords tr[data-index="${index}"]`),
  ];
  for (const el of highlighted) el.classList.add('lit');
}

// Scrolls the codeword list (not the page) to the lit codeword.
const listBox = document.querySelector('.codewords-scroll');
function revealLitRow() {
  const tr = listBox.querySelector('tr.lit');
  if (!tr) return;
  const head = listBox.querySelector('thead').offsetHeight;
  if (tr.offsetTop - head < listBox.scrollTop || tr.offsetTop + tr.offsetHeight > listBox.scrollTop + listBox.clientHeight) {
    listBox.scrollTop = tr.offsetTop - head - (listBox.clientHeight - head) / 2;
  }
}

const list = $('codewords');
list.addEventListener('mouseover', (ev) => {
  const tr = ev.target.closest('tr[data-index]');
  highlightCodeword(tr ? tr.dataset.index : null);
});
list.addEventListener('mouseleave', () => highlightCodeword(null));

// Pointing at the explain picture: the same module tooltips.
$('explain-picture').addEventListener('mousemove', (ev) => {
  const svg = ev.currentTarget.querySelector('svg');
  if (!svg || !symbol || pictureOf !== symbol) return;
  const pt = new DOMPoint(ev.clientX, ev.clientY).matrixTransform(svg.getScreenCTM().inverse());
  const col = Math.floor(pt.x - pictureOrigin.x);
  const row = Math.floor(pt.y - pictureOrigin.y);
  if (row < 0 || col < 0 || row >= symbol.rows || col >= symbol.cols) {
    tip.hidden = true;
    highlightCodeword(null);
    return;
  }
  const text = hintOf(row, col);
  tip.textContent = `row ${row + 1}, column ${col + 1}\n${text}`;
  tip.dataset.hint = text;
  tip.hidden = false;
  tip.style.left = `${Math.min(ev.clientX + 12, document.documentElement.clientWidth - tip.offsetWidth - 4) + scrollX}px`;
  tip.style.top = `${ev.clientY + 12 + scrollY}px`;
  highlightCodeword(codewordAt(row, col));
  revealLitRow();
});
$('explain-picture').addEventListener('mouseleave', hideTip);

// --- downloads ----------------------------------------------------------------

// A PNG is made of printer dots: at an X-dimension, dpi says how many a
// module takes. SVG and PDF draw the X-dimension exactly.
// The fields' own limits (min, max, step) hold first: a message in the
// page's words names the first field outside them.
function renderOptions(format) {
  const unit = form.querySelector('input[name="unit"]:checked').value;
  const used = { border: 'quiet' };
  if (unit === 'px') used.scale = 'scale';
  else {
    used.xdim = 'xdim';
    if (format === 'png') used.dpi = 'dpi';
  }
  if ($('dots').value !== '') used.dots = 'dots';
  const opts = {};
  for (const [option, id] of Object.entries(used)) {
    const el = $(id);
    if (!el.validity.valid) {
      const whole = el.step === '1' ? 'a whole number ' : '';
      throw new RangeError(`${option} ${el.value || '(empty)'}: ${whole}from ${el.min} to ${el.max}`);
    }
    opts[option] = Number(el.value);
  }
  return Object.assign(opts, lookOptions());
}

// The text, label and colours, as the fields hold them (the library checks
// them): only what differs from the drawing's defaults is passed.
function lookOptions() {
  const opts = {};
  const text = (id) => $(id).value.trim();
  if ($('hri').value !== 'none') opts.hri = $('hri').value;
  const caption = $('caption').value.split('\n').filter((line) => line.trim() !== '');
  if (caption.length) opts.caption = caption;
  // A bare number is points, as the package reads a number.
  if (text('font_size')) opts.fontSize = /^\d+(\.\d+)?$/.test(text('font_size')) ? Number(text('font_size')) : text('font_size');
  // The field is in mm: "40x20" means 40x20mm; a size with its unit goes as typed.
  if (text('label')) opts.label = /\d$/.test(text('label')) ? `${text('label')}mm` : text('label');
  if ($('profile').value) opts.profile = $('profile').value;
  opts.dark = $('dark').value;
  opts.light = $('light').value;
  if ($('reverse').checked) opts.reverse = true;
  if ($('rotate').value !== '0') opts.rotate = Number($('rotate').value);
  return opts;
}

// What a PNG at an X-dimension reached: whole dots a module, read from its width.
// Text or a label widen the picture past the symbol: no figure is read then.
function pngNote(bytes, opts) {
  if (opts.xdim === undefined || bytes.length < 24 || opts.hri || opts.caption || opts.label) return '';
  const width = new DataView(bytes.buffer, bytes.byteOffset).getUint32(16);
  const across = opts.rotate === 90 || opts.rotate === 270 ? symbol.rows : symbol.cols;
  const dots = width / (across + 2 * opts.border);
  const reached = (dots * 25.4) / opts.dpi;
  return `PNG: ${dots} dots a module at ${opts.dpi} dpi, an X-dimension of ${reached.toFixed(3)} mm ` +
    `(${opts.xdim} mm asked for)`;
}

const MIME = {
  svg: 'image/svg+xml', png: 'image/png', pdf: 'application/pdf', eps: 'application/postscript',
  pbm: 'image/x-portable-bitmap',
};

const downloadError = $('download-error');
const downloadNote = $('download-note');
function clearDownloadMessages() {
  downloadError.hidden = downloadNote.hidden = true;
  $('download').querySelector('[aria-invalid]')?.removeAttribute('aria-invalid');
}
for (const id of ['download', 'look', 'colours']) {
  $(id).addEventListener('input', clearDownloadMessages);
  $(id).addEventListener('change', clearDownloadMessages);
}

function download(format) {
  clearDownloadMessages();
  if (!symbol || canvas.classList.contains('stale')) return;
  let bytes;
  let opts;
  try {
    opts = renderOptions(format);
    bytes = symbol[format](opts);
  } catch (e) {
    const { message, field } = pageMessage(e);
    downloadError.textContent = message;
    downloadError.hidden = false;
    if (field !== textBox) field.setAttribute('aria-invalid', 'true');
    return;
  }
  if (format === 'png') {
    downloadNote.textContent = pngNote(bytes, opts);
    downloadNote.hidden = !downloadNote.textContent;
  }
  const blob = new Blob([bytes], { type: MIME[format] });
  const a = document.createElement('a');
  a.href = URL.createObjectURL(blob);
  a.download = `datamatrix-${symbol.rows}x${symbol.cols}.${format}`;
  document.body.append(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(a.href), 10000);
}

for (const b of downloadButtons) {
  b.addEventListener('click', () => download(b.dataset.format));
}

// --- the preview and the warnings ----------------------------------------------

// The label as the downloads draw it: the package's SVG with the text,
// colours and label of the fields. A refusal shows under it, in the
// page's labels, and marks its field.
const preview = $('preview');
const previewError = $('preview-error');
let previewInvalid = null;
function renderPreview() {
  if (!symbol) return;
  previewInvalid?.removeAttribute('aria-invalid');
  previewInvalid = null;
  let svg;
  try {
    svg = symbol.svg({ ...renderOptions('svg'), inline: true });
  } catch (e) {
    const { message, field } = pageMessage(e);
    previewError.textContent = message.replace(/^SVG: /, '');  // the preview's own drawing
    previewError.hidden = false;
    preview.classList.add('stale');
    if (field !== textBox) {
      previewInvalid = field;
      field.setAttribute('aria-invalid', 'true');
    }
    return;
  }
  previewError.hidden = true;
  preview.innerHTML = svg;
  preview.classList.toggle('stale', canvas.classList.contains('stale'));
  // Shown only when the downloads differ from the symbol on screen: with
  // text, a label, colours or a form of their own.
  const look = lookOptions();
  const plain = Object.keys(look).every((k) => k === 'dark' || k === 'light') &&
    look.dark === '#000000' && look.light === '#ffffff' && $('dots').value === '';
  $('preview-figure').hidden = plain;
}

let previewTimer = 0;
function schedulePreview() {
  clearTimeout(previewTimer);
  previewTimer = setTimeout(renderPreview, 60);
}

// WCAG's relative luminance of '#rrggbb'.
function luminance(hex) {
  const [r, g, b] = [1, 3, 5].map((i) => {
    const c = parseInt(hex.slice(i, i + 2), 16) / 255;
    return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
  });
  return 0.2126 * r + 0.7152 * g + 0.0722 * b;
}

const LOW_CONTRAST = 3;  // below this luminance ratio, many readers fail
function updateWarnings() {
  const [a, b] = [luminance($('dark').value), luminance($('light').value)];
  const ratio = (Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05);
  const warning = $('contrast-warning');
  warning.hidden = ratio >= LOW_CONTRAST;
  warning.textContent = `Low contrast: ${ratio.toFixed(1)} to 1 between dark and light; ` +
    `readers want ${LOW_CONTRAST} to 1 or more.`;
  const quiet = $('quiet');
  $('quiet-warning').hidden = quiet.value === '' || !(Number(quiet.value) < 1);
}

for (const id of ['download', 'look', 'colours']) {
  $(id).addEventListener('input', () => {
    updateWarnings();
    renderPreview();
  });
}

// --- start ---------------------------------------------------------------------

// The text shows at once; the box stays live while the WebAssembly loads,
// and what is typed meanwhile is what gets encoded.
setDownloads(false);
if (textBox.value === '') {
  const text = new URLSearchParams(location.hash.slice(1)).get('text');
  textBox.value = text ?? EXAMPLE;
}
statusLine.textContent = 'Loading the encoder…';
try {
  ecc200 = await import('../package/index.js');
  encode = ecc200.encode;
} catch (e) {
  // Without the encoder the options do nothing: say what failed and what to do.
  statusLine.textContent = '';
  for (const fs of form.querySelectorAll('fieldset')) fs.disabled = true;
  showError('The encoder (WebAssembly) could not be loaded, so no symbol can be drawn: ' +
    `${e && e.message ? e.message : String(e)}.\nCheck the connection and reload the page. ` +
    'Opened from a file? Serve the folder instead (python3 -m http.server in web/, then open ' +
    'http://localhost:8000/page/).');
  textBox.removeAttribute('aria-invalid');
  invalidField = null;
  document.documentElement.dataset.ready = 'failed';
}
if (encode) start();

function start() {
  fillSizes();
  if (ecc200.version) $('version').textContent = typeof ecc200.version === 'function' ? ecc200.version() : ecc200.version;
  restoreFragment(true);
  textBox.addEventListener('input', redraw);
  for (const f of Object.values(FIELDS)) f.el.addEventListener(f.el.tagName === 'INPUT' && f.el.type === 'text' ? 'input' : 'change', redraw);
  window.addEventListener('hashchange', () => {
    if (location.hash !== fragment() && restoreFragment()) redraw();
  });
  available = canvas.parentElement.parentElement.clientWidth;
  new ResizeObserver(([entry]) => {
    const width = Math.floor(entry.contentRect.width);
    if (width === available) return;
    available = width;
    if (symbol) drawSymbol(symbol);
  }).observe(canvas.parentElement.parentElement);
  updateWarnings();
  redraw();
  if (!explainPanel.open) renderPlan(symbol ?? { plan: [] });
  document.documentElement.dataset.ready = 'true';
}
