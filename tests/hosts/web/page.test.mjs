// The game in its web page, in the system's Chromium driven by playwright-core: what the page
// shows (pixels and the text mirror), games played by keys and by a click, the help viewer, the
// computer's thinking while the page stays alive, the files kept in the page's storage across
// reloads, the end of the game, and that the page asks nothing of another origin.
//   ZANTHE_PAGE_DIR=build/web node --test tests/hosts/web
import assert from 'node:assert/strict';
import { existsSync, mkdirSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

import { servePage } from '../../../scripts/serve-page.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const root = join(here, '..', '..', '..');
const pageDir = process.env.ZANTHE_PAGE_DIR || join(root, 'build', 'web');
// Where the screenshot of the page goes (the README shows it).
const shots = process.env.ZANTHE_WEB_SHOTS || join(root, 'build', 'web-shots');

const kWhiteFace = '\u263B';
const kBlackFace = '\u263A';

function findChromium() {
  if (process.env.ZANTHE_CHROMIUM) return process.env.ZANTHE_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      if (dir && existsSync(join(dir, name))) return join(dir, name);
    }
  }
  return '/usr/bin/chromium';
}

let browser;
let server;
let origin;
const requests = [];  // every request any page made, as full addresses

before(async () => {
  server = await servePage(pageDir, 0);
  origin = `http://127.0.0.1:${server.address().port}`;
  // Without the background services Chromium reaches for the network at every start.
  browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu', '--disable-background-networking', '--disable-component-update',
      '--disable-sync', '--no-first-run', '--disable-quic'],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A fresh browser profile: storage of its own. With `asyncify` the browser is made to look as
// if it could not suspend WebAssembly itself, so that the page takes its ASYNCIFY build.
async function newContext({ asyncify = false } = {}) {
  const context = await browser.newContext({ viewport: { width: 1400, height: 900 } });
  context.on('request', (request) => requests.push(request.url()));
  if (asyncify) await context.addInitScript(() => { delete WebAssembly.Suspending; });
  return context;
}

// The two builds of the game; Chromium takes the one without ASYNCIFY by itself.
const kBuilds = [
  { name: 'the build for JSPI', asyncify: false, script: 'zanthe-jspi.js' },
  { name: 'the ASYNCIFY build', asyncify: true, script: 'zanthe.js' },
];

async function gameScript(page) {
  return page.evaluate(() => [...document.scripts].map((s) => s.src.split('/').pop()).filter(Boolean));
}

async function open(context, query = '') {
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  page.errors = errors;
  await page.goto(`${origin}/${query}`);
  return page;
}

function screenText(page) {
  return page.evaluate(() => document.getElementById('screen-text').textContent);
}

async function screenLines(page) {
  return (await screenText(page)).split('\n');
}

async function waitForText(page, text, timeout = 15000) {
  try {
    await page.waitForFunction(
        (wanted) => document.getElementById('screen-text').textContent.includes(wanted), text,
        { timeout, polling: 20 });
  } catch (error) {
    throw new Error(`"${text}" did not appear; the screen:\n${await screenText(page)}`);
  }
}

// Waits for the prompt, lets the game settle at it (its tone, its discarding of keys typed
// ahead), then types.
async function answer(page, prompt, keys) {
  await waitForText(page, prompt);
  await page.waitForTimeout(250);
  await page.keyboard.type(keys);
}

async function press(page, prompt, key) {
  await waitForText(page, prompt);
  await page.waitForTimeout(250);
  await page.keyboard.press(key);
}

// Leaves the title and answers the set-up questions; a resumed game asks no board questions.
async function setUp(page, { rows = '3', pieces = '', level = '1', resumed = false } = {}) {
  await press(page, 'PRESS SPACE BAR TO BEGIN', 'Space');
  if (!resumed) {
    await answer(page, 'NO. OF BOARD ROWS (3,4,5,6)?', rows);
    if (pieces) await answer(page, 'NO. OF PIECES (', pieces);
  }
  await answer(page, 'ALLOW COMPUTER TO OFFER DRAWS (Y/N)?', 'n');
  await answer(page, 'WHITE HOME ROW AT TOP (1) OR BOTTOM (2) OF SCREEN?', '1');
  await answer(page, 'DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)?', level);
}

// The board as the mirror shows it, WHITE's home row at the top: -1 WHITE, 1 BLACK, 0 empty.
function readBoard(lines, n) {
  const top = { 3: 10, 4: 8, 5: 6, 6: 4 }[n];
  const board = [];
  for (let r = 1; r <= n; ++r) {
    const row = [];
    for (let c = 1; c <= n; ++c) {
      const ch = lines[top + 3 * (r - 1)][30 + 5 * (c - 1)];
      row.push(ch === kWhiteFace ? -1 : ch === kBlackFace ? 1 : 0);
    }
    board.push(row);
  }
  return board;
}

// The screen cell's colour at its pixel (x, y) within the cell, read from the canvas.
function cellPixel(page, row, col, x, y) {
  return page.evaluate(([r, c, px, py]) => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData((c - 1) * 8 + px, (r - 1) * 16 + py, 1, 1).data;
    return (data[0] << 16) | (data[1] << 8) | data[2];
  }, [row, col, x, y]);
}

// Every colour in one cell of the canvas.
function cellColours(page, row, col) {
  return page.evaluate(([r, c]) => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData((c - 1) * 8, (r - 1) * 16, 8, 16).data;
    const colours = new Set();
    for (let i = 0; i < data.length; i += 4) colours.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return [...colours].sort((a, b) => a - b);
  }, [row, col]);
}

// Clicks the middle of a screen cell, where the page shows it.
async function clickCell(page, row, col) {
  const box = await page.locator('#screen').boundingBox();
  const x = box.x + ((col - 1) * 8 + 4) * box.width / 640;
  const y = box.y + ((row - 1) * 16 + 8) * box.height / 400;
  await page.mouse.click(x, y);
}

function storedFile(page, name) {
  return page.evaluate((key) => localStorage.getItem(key), `zanthe/${name}`);
}

describe('the page', () => {
  test('the title: yellow ZANTHE. on VGA blue, in the blue border; with ?M grey on black', async () => {
    const cases = [
      { query: '', letter: 0xFFFF55, paper: 0x0000AA, border: 'rgb(0, 0, 170)' },
      { query: '?M', letter: 0xAAAAAA, paper: 0x000000, border: 'rgb(0, 0, 0)' },
    ];
    for (const c of cases) {
      const context = await newContext();
      const page = await open(context, c.query);
      await waitForText(page, 'PRESS SPACE BAR TO BEGIN');
      const lines = await screenLines(page);
      assert.equal(lines.length, 26, 'the mirror holds 25 lines, each ended');
      assert.ok(lines.slice(0, 25).every((line) => line.length === 80), 'every line has 80 characters');
      assert.match(lines[0], /^ZANTHE\. /);
      // "Z": the letter's colour and the paper's, nothing else, in the first cell.
      assert.deepEqual(await cellColours(page, 1, 1), [c.paper, c.letter].sort((a, b) => a - b),
          `cell colours for "${c.query}"`);
      const background = await page.evaluate(() => getComputedStyle(document.documentElement).backgroundColor);
      assert.equal(background, c.border);
      assert.equal(await page.title(), 'ZANTHE');
      if (c.query === '') {
        // The screen scaled by the largest whole factor that fits: twice in 1400 x 900.
        const box = await page.locator('#screen').boundingBox();
        assert.deepEqual([box.width, box.height], [1280, 800]);
        // F11 switches full screen and back; the game never sees it.
        await page.keyboard.press('F11');
        await page.waitForFunction(() => document.fullscreenElement !== null);
        await page.keyboard.press('F11');
        await page.waitForFunction(() => document.fullscreenElement === null);
      }
      assert.deepEqual(page.errors, []);
      await context.close();
    }
  });

  test('a whole 3 x 3 game against the computer by keys; the tally kept across a reload; F1 Y ends it', async () => {
    const context = await newContext();
    const page = await open(context);
    await setUp(page);
    await waitForText(page, 'YOUR MOVE?');
    for (let i = 0; i < 12; ++i) await page.keyboard.press('ArrowDown');  // the shortest pause
    let announcement = '';
    for (let turn = 0; !announcement; ++turn) {
      assert.ok(turn < 20, 'the game did not end');
      const moveLine = `MOVE:${String(2 * turn + 1).padStart(5)}  PLAYER: WHITE`;
      await page.waitForFunction((line) => {
        const text = document.getElementById('screen-text').textContent;
        return (text.includes(line) && text.includes('YOUR MOVE?')) || text.includes('GAME NUMBER 1 IN');
      }, moveLine, { timeout: 20000, polling: 20 });
      await page.waitForTimeout(250);
      const lines = await screenLines(page);
      const ended = lines.find((line) => line.includes('GAME NUMBER 1 IN'));
      if (ended) {
        announcement = ended.trim();
        break;
      }
      const board = readBoard(lines, 3);
      let square = '';
      for (let r = 1; r <= 3 && !square; ++r) {
        for (let c = 1; c <= 3 && !square; ++c) if (board[r - 1][c - 1] === 0) square = `${r}${c}`;
      }
      await page.keyboard.type(square);
    }
    assert.match(announcement, /^(WHITE WINS|BLACK WINS|DRAW IN) GAME NUMBER 1 IN/);
    const winner = announcement.startsWith('WHITE') ? 'WHITE' : announcement.startsWith('BLACK') ? 'BLACK' : 'TIE';
    const tally = { TIE: 0, WHITE: 0, BLACK: 0 };
    tally[winner] = 1;
    const expected = `MATCHES: TIE:${String(tally.TIE).padStart(6)}  WHITE:${String(tally.WHITE).padStart(4)}` +
        `  BLACK:${String(tally.BLACK).padStart(4)}`;
    await page.waitForFunction((key) => localStorage.getItem(key) !== null, 'zanthe/VORLIN.SCR');

    await page.reload();
    await press(page, 'PRESS SPACE BAR TO BEGIN', 'Space');
    await waitForText(page, 'NO. OF BOARD ROWS');
    assert.ok((await screenText(page)).includes(expected), `the tally after a reload: ${expected}`);

    await page.keyboard.press('F1');
    await answer(page, 'QUIT?', 'y');
    await page.locator('#ended').waitFor({ state: 'visible' });
    assert.match(await page.locator('#ended').textContent(), /Reload the page to start again/);
    assert.notEqual(await storedFile(page, 'VORLIN.SET'), null);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('?S&show-next: no sound, and at its piece limit the side to move sees its oldest piece marked', async () => {
    const context = await newContext();
    const page = await open(context, '?S&show-next');
    await press(page, 'PRESS SPACE BAR TO BEGIN', 'Space');
    await waitForText(page, 'NO. OF BOARD ROWS (3,4,5,6)?');
    await page.waitForTimeout(250);
    await page.keyboard.press('F4');  // BLACK on the keyboard too
    await answer(page, 'NO. OF BOARD ROWS (3,4,5,6)?', '3');
    await answer(page, 'ALLOW COMPUTER TO OFFER DRAWS (Y/N)?', 'n');
    await answer(page, 'WHITE HOME ROW AT TOP (1) OR BOTTOM (2) OF SCREEN?', '1');
    await answer(page, 'DIFFICULTY LEVEL (1,2,3,4,5,6,7,8,9)?', '1');
    const moves = ['11', '22', '13', '12', '32', '31'];  // no line of three for either side
    const prompted = async (move) => {
      const moveLine = `MOVE:${String(move).padStart(5)}  PLAYER: ${move % 2 ? 'WHITE' : 'BLACK'}`;
      await page.waitForFunction((line) => {
        const text = document.getElementById('screen-text').textContent;
        return text.includes(line) && text.includes('YOUR MOVE?');
      }, moveLine, { timeout: 15000, polling: 20 });
      await page.waitForTimeout(250);
    };
    for (let i = 0; i < moves.length; ++i) {
      await prompted(i + 1);
      await page.keyboard.type(moves[i]);
    }
    await prompted(7);
    const lines = await screenLines(page);
    // WHITE's three pieces: the oldest, on (1, 1), between two triangles; the others plain.
    assert.equal(lines[10].slice(28, 33), ` \u25BA${kWhiteFace}\u25C4 `);
    assert.equal(lines[10].slice(38, 43), `  ${kWhiteFace}  `);
    assert.match(lines[24], /^F1=QUIT F2=SOUND /);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('a click on a square places the piece there; F5 shows the help and Esc restores the screen', async () => {
    const context = await newContext();
    const page = await open(context);
    await setUp(page);
    await waitForText(page, 'YOUR MOVE?');
    await page.waitForTimeout(250);
    await clickCell(page, 14, 36);  // the middle square of the 3 x 3 board: row 2, column 2
    await page.waitForFunction(() => document.getElementById('screen-text').textContent.split('\n')[13][35] === '\u263B');
    assert.equal(readBoard(await screenLines(page), 3)[1][1], -1);

    await waitForText(page, 'YOUR MOVE?');
    await page.waitForTimeout(250);
    const before = await screenText(page);
    await page.keyboard.press('F5');  // the game's help, not the browser's reload
    await page.waitForFunction((was) => document.getElementById('screen-text').textContent !== was, before);
    await page.waitForTimeout(250);
    const help = await screenText(page);
    assert.notEqual(help, before);
    assert.ok(!help.includes('YOUR MOVE?'), 'the help window covers the board');
    await page.keyboard.press('Escape');
    // Rows 23 and 25 hold the running clocks, which may have moved on meanwhile.
    await page.waitForFunction((was) => {
      const steady = (text) => text.split('\n').filter((line, row) => row !== 22 && row !== 24);
      return JSON.stringify(steady(document.getElementById('screen-text').textContent)) ===
          JSON.stringify(steady(was));
    }, before, { timeout: 5000 });
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  for (const build of kBuilds) {
    test(`${build.name}: during a level-9 search on 6 x 6 the thinking display moves and Esc is answered within 100 ms`, async () => {
      const context = await newContext(build);
      const page = await open(context);
      assert.deepEqual(await gameScript(page), [build.script]);
      await setUp(page, { rows: '6', pieces: 'H', level: '9' });  // H: 17 pieces
      await answer(page, 'YOUR MOVE?', '33');
      // BLACK, the computer, thinks: the evaluation counter on the screen keeps changing.
      await waitForText(page, 'EVALS:');
      const seen = await page.evaluate(() => new Promise((done) => {
        const values = new Set();
        const started = performance.now();
        const look = () => {
          values.add(document.getElementById('screen-text').textContent);
          if (performance.now() - started < 1500) requestAnimationFrame(look);
          else done(values.size);
        };
        requestAnimationFrame(look);
      }));
      assert.ok(seen >= 5, `the screen changed only ${seen} times in 1.5 s of thinking`);
      if (!build.asyncify) {
        mkdirSync(shots, { recursive: true });
        await page.screenshot({ path: join(shots, 'web.png') });
      }
      // Esc: the question about the best move so far, timed from the key's arrival in the page.
      await page.evaluate(() => {
        window.escPressed = 0;
        window.escAnswered = 0;
        document.addEventListener('keydown', (event) => {
          if (event.key === 'Escape') window.escPressed = performance.now();
        }, { capture: true });
        new MutationObserver(() => {
          if (window.escPressed && !window.escAnswered &&
              document.getElementById('screen-text').textContent.includes('ACCEPT CURRENT BEST MOVE')) {
            window.escAnswered = performance.now();
          }
        }).observe(document.getElementById('screen-text'), { subtree: true, childList: true, characterData: true });
      });
      await page.keyboard.press('Escape');
      await page.waitForFunction(() => window.escAnswered > 0, null, { timeout: 5000 });
      const latency = await page.evaluate(() => window.escAnswered - window.escPressed);
      assert.ok(latency < 100, `Esc answered after ${latency.toFixed(1)} ms`);
      assert.deepEqual(page.errors, []);
      await context.close();
    });

    test(`${build.name}: a reload mid-game resumes that game, with the settings changed during it`, async () => {
      const context = await newContext(build);
      const page = await open(context);
      assert.deepEqual(await gameScript(page), [build.script]);

      await setUp(page, { rows: '4', pieces: '5' });
      await answer(page, 'YOUR MOVE?', '22');
      await page.waitForFunction(() => {
        const text = document.getElementById('screen-text').textContent;
        return text.includes('MOVE:    3  PLAYER: WHITE') && text.includes('YOUR MOVE?');
      }, null, { timeout: 20000 });
      await page.waitForTimeout(250);
      for (let i = 0; i < 12; ++i) await page.keyboard.press('ArrowDown');  // the pause: 0.1 s
      await page.keyboard.press('F4');  // BLACK played from the keyboard
      await waitForText(page, 'F4:BLACK=KBD');
      await waitForText(page, ' 0.1 \n');
      const board = readBoard(await screenLines(page), 4);
      assert.equal(board.flat().filter((square) => square !== 0).length, 2);

      await page.reload();
      assert.notEqual(await storedFile(page, 'VORLIN.TMP'), null, 'the game was stored as the page went');
      await setUp(page, { resumed: true });
      await waitForText(page, 'YOUR MOVE?');
      const text = await screenText(page);
      assert.ok(text.includes('MOVE:    3  PLAYER: WHITE'), text);
      assert.ok(text.includes('F4:BLACK=KBD'), 'the player types are settings');
      assert.ok(text.includes(' 0.1 \n'), 'so is the pause');
      assert.deepEqual(readBoard(await screenLines(page), 4), board);
      assert.deepEqual(page.errors, []);
      await context.close();
    });
  }

  test('tones: silent until the first key, then square waves through WebAudio', async () => {
    const context = await newContext();
    await context.addInitScript(() => {
      window.tonesStarted = [];
      const start = OscillatorNode.prototype.start;
      OscillatorNode.prototype.start = function (when) {
        window.tonesStarted.push([this.type, this.frequency.value]);
        return start.call(this, when);
      };
    });
    const page = await open(context);
    await waitForText(page, 'PRESS SPACE BAR TO BEGIN');
    await page.waitForTimeout(500);
    assert.deepEqual(await page.evaluate(() => window.tonesStarted), [], 'no sound before a key');
    await setUp(page);
    await waitForText(page, 'YOUR MOVE?');
    const tones = await page.evaluate(() => window.tonesStarted);
    assert.ok(tones.length > 0, 'the set-up questions sounded');
    assert.ok(tones.every(([type, frequency]) => type === 'square' && frequency > 0), JSON.stringify(tones));
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('a browser that refuses storage: the game plays and the page says so once', async () => {
    const context = await newContext();
    await context.addInitScript(() => {
      Object.defineProperty(window, 'localStorage', {
        get() { throw new DOMException('refused', 'SecurityError'); },
      });
    });
    const page = await open(context);
    await setUp(page);
    await waitForText(page, 'YOUR MOVE?');
    const note = page.locator('#storage-note');
    await note.waitFor({ state: 'visible' });
    assert.match(await note.textContent(), /keeps no files/);
    assert.equal(await page.locator('.note:not([hidden])').count(), 1);
    assert.deepEqual(page.errors, []);
    await context.close();
  });

  test('no page asked anything of another origin', () => {
    assert.ok(requests.length > 0);
    const others = requests.filter((url) => new URL(url).origin !== origin);
    assert.deepEqual(others, []);
  });
});
