#!/usr/bin/env node
// SPDX-License-Identifier: Apache-2.0
// npx ecc200 TEXT -o out.png: the package's command line, the native tool's
// main options (its batch, explanations and GBK are the native tool's
// alone). Exit status as the native tool's: 0 done, 1 the data cannot be
// encoded, 2 bad arguments, 3 a file cannot be read or written. An output
// file is written whole or not at all.
import fs from 'node:fs';
import path from 'node:path';
import { parseArgs } from 'node:util';
import { Ecc200Error, encode, sizes, version } from '../index.js';

const HELP = `Writes a Data Matrix (ECC200) symbol of TEXT, of standard input or of a file.
Usage: ecc200 [OPTIONS] [TEXT]   (- or no TEXT reads standard input)

  --file PATH        Encode the bytes of this file
  --binary           Standard input or the text are bytes, encoded as they are
  --size N|RxC       Symbol number 1 to 30, or ROWSxCOLS (10x10 ... 144x144, 8x18 ... 16x48)
  --encodation S     auto (default), ascii, c40, text, x12, edifact or base256
  --shape SHAPE      The smallest symbol of this shape: square (default), rectangle
                     or any (the smallest area of either)
  --rect             The smallest rectangle instead of the smallest square (--shape rectangle)
  --dmre             Let --rect or --shape any choose the DMRE rectangles too
  --144 ORDER        Order of 144x144's check codewords: iso (default) or compat
  --pads PADS        iso (default) or plain
  --gs1              The data are a GS1 element string: (AI)data(AI)data...
  --gs-separator     Between GS1 fields, GS (29) instead of FNC1
  --eci N            Extended Channel Interpretation, 0 to 999999 (26: UTF-8)
  --reader-init      Reader programming
  --append I/N       Symbol I of a structured-append sequence of N
  --file-id A,B      File id of the sequence, each 1 to 254
  -o, --output FILE  Output file; - for standard output (default)
  --format FORMAT    png, svg, pdf, eps, pbm, text or matrix (default: from the
                     extension of -o, .png .svg .pdf .eps .pbm .txt; on standard
                     output text on a terminal, else PNG)
  --module PX        Pixels per module, 1 to 1000 (default 8)
  --quiet N          Light modules around the symbol, 0 to 100 (default 2)
  --fg COLOUR        Dark modules, #rrggbb or #rrggbbaa (default #000000)
  --bg COLOUR        Light modules, #rrggbb, #rrggbbaa or transparent (default #ffffff)
  --xdim LENGTH      A module's side, e.g. 0.4mm, 0.02in or 15mil
  --dpi N            Printer resolution, dots per inch
  --rotate DEG       0, 90, 180 or 270 degrees clockwise
  --reverse          Light on dark
  --dots FRACTION    Every module a round dot, FRACTION of a module across
  -h, --help         This help;  --version  the version

Exit status: 0 done; 1 the data cannot be encoded; 2 bad arguments; 3 a file
cannot be read or written.
`;

class Failure extends Error {
  constructor(status, message) {
    super(message);
    this.status = status;
  }
}
const usage = (message) => new Failure(2, `${message} (see ecc200 --help)`);

const OPTIONS = {
  file: { type: 'string' }, binary: { type: 'boolean' }, size: { type: 'string' },
  encodation: { type: 'string' }, shape: { type: 'string' }, rect: { type: 'boolean' },
  dmre: { type: 'boolean' },
  144: { type: 'string' }, pads: { type: 'string' }, gs1: { type: 'boolean' },
  'gs-separator': { type: 'boolean' }, eci: { type: 'string' }, 'reader-init': { type: 'boolean' },
  append: { type: 'string' }, 'file-id': { type: 'string' }, output: { type: 'string', short: 'o' },
  format: { type: 'string' }, module: { type: 'string' }, quiet: { type: 'string' },
  fg: { type: 'string' }, bg: { type: 'string' }, xdim: { type: 'string' }, dpi: { type: 'string' },
  rotate: { type: 'string' }, reverse: { type: 'boolean' }, dots: { type: 'string' },
  help: { type: 'boolean', short: 'h' }, version: { type: 'boolean' },
};
const FORMATS = ['png', 'svg', 'pdf', 'eps', 'pbm', 'text', 'matrix'];
const EXTENSIONS = { '.png': 'png', '.svg': 'svg', '.pdf': 'pdf', '.eps': 'eps', '.pbm': 'pbm', '.txt': 'text' };
// The symbol numbers of --size, 1 to 30: the library's ISO sizes, in order.
const SIZES = sizes.filter((size) => !size.dmre).map(({ rows, cols }) => `${rows}x${cols}`);

function readData(values, positionals) {
  if (positionals.length > 1) throw usage(`one text, not ${positionals.length}`);
  if (values.file !== undefined && positionals.length > 0) throw usage('--file and a text both given');
  const from = values.file ?? (positionals.length === 0 || positionals[0] === '-' ? 0 : null);
  if (from === null) return values.binary ? Buffer.from(positionals[0], 'utf8') : positionals[0];
  let bytes;
  try {
    bytes = fs.readFileSync(from);
  } catch (e) {
    throw new Failure(3, `${from === 0 ? 'standard input' : from}: ${e.message}`);
  }
  if (values.file !== undefined || values.binary) return new Uint8Array(bytes);
  const text = new TextDecoder('utf-8', { fatal: false }).decode(bytes);
  if (text.includes('\uFFFD') && !bytes.includes(Buffer.from('\uFFFD'))) {
    throw new Failure(1, 'standard input is not UTF-8 text (--binary encodes bytes as they are)');
  }
  return text;
}

// The flags as the library's options: their values go as they are, and
// the library checks them (a refusal is a usage error, exit 2).
function encodeOptions(v) {
  const o = {};
  if (v.encodation !== undefined) o.scheme = v.encodation;
  // --rect is --shape rectangle; a shape that is no shape is the library's to refuse.
  if (v.rect && ['square', 'any'].includes(v.shape?.toLowerCase())) {
    throw usage(`--rect and --shape ${v.shape} contradict each other: --rect is --shape rectangle`);
  }
  if (v.rect) o.shape = 'rectangle';
  if (v.shape !== undefined) o.shape = v.shape.toLowerCase();
  if (v.size !== undefined) o.size = /^\d+$/.test(v.size) ? (SIZES[Number(v.size) - 1] ?? v.size) : v.size;
  if (v.dmre) {
    if ((o.shape ?? 'square') === 'square' && v.size === undefined) {
      throw usage('--dmre needs --rect or --shape any, or --size');
    }
    o.dmre = true;
  }
  if (v[144] !== undefined) o.order144 = v[144];
  if (v.pads !== undefined) o.pads = v.pads;
  if (v.gs1) o.gs1 = true;
  if (v['gs-separator']) o.gsSeparator = true;
  if (v.eci !== undefined) o.eci = v.eci;
  if (v['reader-init']) o.readerInit = true;
  if (v.append !== undefined) o.append = v.append;
  if (v['file-id'] !== undefined) o.fileId = v['file-id'];
  return o;
}

function drawOptions(v, format) {
  const o = {};
  for (const [flag, name] of [['module', 'scale'], ['quiet', 'border'], ['fg', 'dark'], ['bg', 'light'],
    ['xdim', 'xdim'], ['dpi', 'dpi'], ['rotate', 'rotate'], ['dots', 'dots']]) {
    if (v[flag] !== undefined) o[name] = v[flag];
  }
  if (v.xdim !== undefined && v.dpi === undefined && !['svg', 'pdf', 'eps'].includes(format)) o.dpi = 300;
  if (v.reverse) o.reverse = true;
  return o;
}

function formatOf(v) {
  if (v.format !== undefined) {
    if (!FORMATS.includes(v.format)) throw usage(`--format ${v.format}: one of ${FORMATS.join(', ')}`);
    return v.format;
  }
  if (v.output === undefined || v.output === '-') return process.stdout.isTTY ? 'text' : 'png';
  const format = EXTENSIONS[path.extname(v.output).toLowerCase()];
  if (format === undefined) throw usage(`-o ${v.output}: no format for its extension; give --format`);
  return format;
}

function draw(symbol, format, options) {
  if (format === 'matrix') {
    const lines = [];
    for (let r = 0; r < symbol.rows; ++r) {
      lines.push(Array.from(symbol.modules.subarray(r * symbol.cols, (r + 1) * symbol.cols), (m) => (m ? 1 : 0)).join(''));
    }
    return `${lines.join('\n')}\n`;
  }
  return symbol[format](options);
}

// Written to a temporary file beside the output, then renamed over it.
function write(file, body) {
  if (file === undefined || file === '-') {
    process.stdout.write(body);
    return;
  }
  const temporary = path.join(path.dirname(file), `.${path.basename(file)}.${process.pid}.tmp`);
  try {
    fs.writeFileSync(temporary, body);
    fs.renameSync(temporary, file);
  } catch (e) {
    fs.rmSync(temporary, { force: true });
    throw new Failure(3, `${file}: ${e.message}`);
  }
}

function main(args) {
  let parsed;
  try {
    parsed = parseArgs({ args, options: OPTIONS, allowPositionals: true, strict: true });
  } catch (e) {
    throw usage(e.message);
  }
  const { values: v, positionals } = parsed;
  if (v.help) return process.stdout.write(HELP);
  if (v.version) return process.stdout.write(`ecc200 ${version}\n`);
  if (v.format === 'matrix' && (v.rotate !== undefined || v.reverse)) {
    throw usage('--format matrix is drawn unturned and unreversed here');
  }
  const format = formatOf(v);
  const encoding = encodeOptions(v), drawing = drawOptions(v, format);
  const data = readData(v, positionals);
  let body;
  try {
    const symbol = encode(data, encoding);
    body = draw(symbol, format, drawing);
  } catch (e) {
    if (e instanceof Ecc200Error) throw new Failure(e.code === 'option' || e.code === 'size' ? 2 : 1, e.message);
    if (e instanceof TypeError || e instanceof RangeError) throw usage(e.message);
    throw e;
  }
  write(v.output, body);
}

try {
  main(process.argv.slice(2));
} catch (e) {
  if (!(e instanceof Failure)) throw e;
  process.stderr.write(`ecc200: ${e.message}\n`);
  process.exitCode = e.status;
}
