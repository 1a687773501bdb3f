#!/usr/bin/env node
// The web page's figures, in the system's Chromium (playwright-core of tests/hosts/web): the engine
// benchmark as the page's search runs it (both builds), in WebAssembly under node, the time from
// loading the page to the title screen, the page's files gzipped, and, while the computer
// thinks at level 9 on 6 x 6, the frames the page paints each second and how long a key takes
// to reach the game and show on the screen. Medians of repeated runs.
//   scripts/build-web && node bench/web_page_bench.mjs [--runs N]
import { execFileSync } from 'node:child_process';
import { readdirSync, readFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

import { servePage } from '../scripts/serve-page.mjs';

const root = join(dirname(fileURLToPath(import.meta.url)), '..');
const require = createRequire(join(root, 'tests', 'hosts', 'web', 'package.json'));
const { chromium } = require('playwright-core');
const pageDir = join(root, 'build', 'web');
const wasmDir = join(root, 'build', 'wasm');
const runsAt = process.argv.indexOf('--runs');
const runs = runsAt > 0 ? Number(process.argv[runsAt + 1]) : 5;

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
};
const benchSeconds = (line) => Number(/ in ([0-9.]+) s,/.exec(line)[1]);

const node = [];
for (let i = 0; i < runs; ++i) {
  const out = execFileSync(process.execPath, [join(wasmDir, 'zanthe-engine.js'), 'bench', '--threads', '1'],
      { encoding: 'utf8' });
  node.push(benchSeconds(out.split('\n').find((line) => line.startsWith('bench: '))));
}

const page = await servePage(pageDir, 0);
const benchPage = await servePage(join(wasmDir, 'bench-page'), 0);
const browser = await chromium.launch({
  executablePath: process.env.ZANTHE_CHROMIUM || '/usr/bin/chromium',
  args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run', '--disable-quic'],
});
const textOf = 'document.getElementById("screen-text").textContent';

// The page's two builds: without ASYNCIFY where the browser suspends WebAssembly itself (JSPI,
// Chromium), with it elsewhere.
const inPage = { jspi: [], asyncify: [] };
for (let i = 0; i < runs; ++i) {
  for (const build of ['jspi', 'asyncify']) {
    const context = await browser.newContext();
    const tab = await context.newPage();
    const query = build === 'asyncify' ? '?asyncify' : '';
    await tab.goto(`http://127.0.0.1:${benchPage.address().port}/web_bench.html${query}`);
    await tab.waitForFunction(() => document.title.startsWith('bench: '), null, { timeout: 60000 });
    const title = await tab.title();
    if (!title.includes('33255789 evaluations')) throw new Error(`wrong signature: ${title}`);
    inPage[build].push(benchSeconds(title));
    await context.close();
  }
}

const loads = [];
for (let i = 0; i < runs; ++i) {
  const context = await browser.newContext();
  const tab = await context.newPage();
  await tab.goto(`http://127.0.0.1:${page.address().port}/`);
  await tab.waitForFunction(`${textOf}.includes("ZANTHE.")`, null, { polling: 'raf' });
  loads.push(await tab.evaluate(() => performance.now()));
  await context.close();
}

// A level-9 search on 6 x 6 with 17 pieces after WHITE's 3,3; F2 pressed every 300 ms.
const fps = [];
const latencies = [];
for (let i = 0; i < Math.max(1, Math.floor(runs / 2)); ++i) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  const tab = await context.newPage();
  await tab.goto(`http://127.0.0.1:${page.address().port}/`);
  const answer = async (prompt, key) => {
    await tab.waitForFunction(`${textOf}.includes(${JSON.stringify(prompt)})`, null, { timeout: 20000 });
    await tab.waitForTimeout(250);
    await tab.keyboard.type(key);
  };
  await answer('PRESS SPACE BAR', ' ');
  await answer('NO. OF BOARD ROWS', '6');
  await answer('NO. OF PIECES', 'H');
  await answer('ALLOW COMPUTER', 'n');
  await answer('WHITE HOME ROW', '1');
  await answer('DIFFICULTY LEVEL', '9');
  await answer('YOUR MOVE?', '33');
  await tab.waitForFunction(`${textOf}.includes("EVALS:")`);
  const seen = await tab.evaluate(() => new Promise((done) => {
    let frames = 0;
    const start = performance.now();
    const count = () => {
      ++frames;
      if (performance.now() - start < 3000) requestAnimationFrame(count);
      else done(frames / ((performance.now() - start) / 1000));
    };
    requestAnimationFrame(count);
  }));
  fps.push(seen);
  await tab.evaluate(() => {
    window.keyTimes = [];
    const text = document.getElementById('screen-text');
    document.addEventListener('keydown', (event) => {
      if (event.key === 'F2') window.pressedAt = performance.now();
    }, { capture: true });
    let shown = text.textContent.includes('F2=MUTE');
    new MutationObserver(() => {
      const now = text.textContent.includes('F2=MUTE');
      if (now !== shown && window.pressedAt) {
        window.keyTimes.push(performance.now() - window.pressedAt);
        window.pressedAt = 0;
      }
      shown = now;
    }).observe(text, { subtree: true, childList: true, characterData: true });
  });
  for (let k = 0; k < 10; ++k) {
    await tab.keyboard.press('F2');
    await tab.waitForTimeout(300);
  }
  latencies.push(...await tab.evaluate(() => window.keyTimes));
  if (!(await tab.evaluate(`${textOf}.includes("EVALS:")`))) throw new Error('the search ended early');
  await context.close();
}
await browser.close();
page.close();
benchPage.close();

const gzipped = (name) => gzipSync(readFileSync(join(pageDir, name)), { level: 9 }).length;
let folder = 0;
for (const name of readdirSync(pageDir)) folder += gzipped(name);
const visit = (game) => ['index.html', 'favicon.png', `${game}.js`, `${game}.wasm`]
    .reduce((sum, name) => sum + gzipped(name), 0);

console.log(`engine bench, wasm under node (zanthe-engine.js): ${median(node).toFixed(3)} s (runs: ${node.join(', ')})`);
for (const build of ['jspi', 'asyncify']) {
  console.log(`engine bench, the page's search in Chromium, ${build} build (web_bench.html): ` +
      `${median(inPage[build]).toFixed(3)} s (runs: ${inPage[build].join(', ')})`);
}
console.log(`page load to the title screen: ${median(loads).toFixed(0)} ms (runs: ${loads.map((t) => t.toFixed(0)).join(', ')})`);
console.log(`the page's files gzipped: ${(visit('zanthe-jspi') / 1024).toFixed(1)} KB loaded with the JSPI ` +
    `build, ${(visit('zanthe') / 1024).toFixed(1)} KB with the ASYNCIFY one, ${(folder / 1024).toFixed(1)} KB the folder`);
console.log(`frames a second during a level-9 search: ${median(fps).toFixed(1)} (runs: ${fps.map((f) => f.toFixed(1)).join(', ')})`);
console.log(`a key to the screen during a level-9 search: median ${median(latencies).toFixed(1)} ms, ` +
    `most ${Math.max(...latencies).toFixed(1)} ms (${latencies.length} keys)`);
