// SPDX-License-Identifier: Apache-2.0
// The package as a bundled page uses it: packed, installed into a project,
// bundled by esbuild (the wasm embedded: ecc200-inline) and by vite (the
// wasm copied as an asset, found by new URL(..., import.meta.url)), no
// externals and no file copied by hand; each page in headless Chromium
// draws on a canvas, an OffscreenCanvas and as inline SVG, and ZXingReader
// reads each screenshot.
//
//   node bundlers.test.mjs        (CHROMIUM=/path/to/chromium to choose the browser)
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import * as esbuild from 'esbuild';
import puppeteer from 'puppeteer-core';
import { build as viteBuild } from 'vite';

const here = path.dirname(fileURLToPath(import.meta.url));
const tmp = fs.mkdtempSync(path.join(os.tmpdir(), 'ecc200-bundlers-'));
const project = path.join(tmp, 'project');
fs.mkdirSync(project);
const run = (cmd, args, cwd) => execFileSync(cmd, args, { cwd, stdio: ['ignore', 'pipe', 'inherit'] }).toString();

// The package as npm would install it.
const tarball = run('npm', ['pack', '--silent', '--ignore-scripts', '--pack-destination', tmp],
  path.resolve(here, '../../package')).trim().split('\n').pop();
fs.writeFileSync(path.join(project, 'package.json'), '{ "name": "page", "private": true, "type": "module" }\n');
run('npm', ['install', '--offline', '--no-audit', '--no-fund', '--silent', path.join(tmp, tarball)], project);
for (const f of ['index.html', 'main.js']) fs.copyFileSync(path.join(here, 'bundled', f), path.join(project, f));

const outputs = {
  esbuild: path.join(tmp, 'esbuild'),
  vite: path.join(tmp, 'vite'),
};
await esbuild.build({
  entryPoints: [path.join(project, 'main.js')], bundle: true, format: 'esm', platform: 'browser',
  conditions: ['ecc200-inline'], outdir: outputs.esbuild, logLevel: 'warning',
});
fs.copyFileSync(path.join(project, 'index.html'), path.join(outputs.esbuild, 'index.html'));
await viteBuild({
  root: project, configFile: false, logLevel: 'warn',
  build: { outDir: outputs.vite, target: 'es2022', emptyOutDir: true },
});

function filesUnder(dir) {
  return fs.readdirSync(dir, { recursive: true }).map((f) => path.join(dir, f))
    .filter((f) => fs.statSync(f).isFile());
}

const TYPES = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
function serve(root) {
  const server = http.createServer((req, res) => {
    const file = path.join(root, decodeURIComponent(new URL(req.url, 'http://x').pathname));
    fs.readFile(file, (err, body) => {
      if (err) return res.writeHead(404).end();
      res.writeHead(200, { 'Content-Type': TYPES[path.extname(file)] ?? 'application/octet-stream' }).end(body);
    });
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve(server)));
}

const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args: ['--no-sandbox'],
});
let failures = 0;
try {
  for (const [bundler, dir] of Object.entries(outputs)) {
    const files = filesUnder(dir);
    const where = [];
    try {
      // Nothing of Node's in a browser bundle; vite's wasm is an asset of its own.
      for (const f of files.filter((f) => f.endsWith('.js'))) {
        if (/["']node:/.test(fs.readFileSync(f, 'utf8'))) throw new Error(`${f} imports a node: module`);
      }
      if (bundler === 'vite' && !files.some((f) => f.endsWith('.wasm'))) throw new Error('vite emitted no .wasm');
      const server = await serve(dir);
      const page = await browser.newPage();
      try {
        await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
        await page.waitForFunction(() => document.title !== 'loading', { timeout: 30000 });
        const title = await page.title();
        if (title !== 'ready') throw new Error(`the page says ${title}`);
        for (const [id, text] of [['canvas', 'On a canvas'], ['offscreen', 'Offscreen'], ['svg', 'Inline SVG']]) {
          const shot = path.join(tmp, `${bundler}-${id}.png`);
          await (await page.$(id === 'svg' ? '#svg > svg' : `#${id}`)).screenshot({ path: shot });
          const read = execFileSync('ZXingReader', ['-bytes', '-format', 'DataMatrix', shot]).toString();
          if (read !== text) throw new Error(`${id}: ZXingReader read ${JSON.stringify(read)}, not ${JSON.stringify(text)}`);
          where.push(id);
        }
      } finally {
        await page.close();
        server.close();
      }
      console.log(`ok   ${bundler}: ${where.join(', ')} decoded`);
    } catch (e) {
      ++failures;
      console.log(`FAIL ${bundler} (${where.join(', ') || 'nothing'} decoded)\n     ${e.stack || e}`);
    }
  }
} finally {
  await browser.close();
}
if (failures === 0) fs.rmSync(tmp, { recursive: true, force: true });
else console.log(`bundlers: pictures kept in ${tmp}`);
process.exit(failures === 0 ? 0 : 1);
