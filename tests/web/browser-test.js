// The browser build played in a real browser: Debian's chromium driven by playwright-core,
// a phone's screen (390 x 844 CSS pixels at a device pixel ratio of 3) with a touch screen,
// and real touch events. Run by ctest (tests/web/CMakeLists.txt), one case a run:
//
//   home           the home screen renders: canvas size, pixels, tiles; it follows a turn
//                  of the phone
//   first-level    a tap on the first tile, touch drags that solve the first level (the
//                  in-page hint says which), the completion dialog, Next, the statistics
//                  post, and a reload that keeps the completion (IndexedDB); with
//                  --stats (glissade-stats), the post reaches the collector's report
//   damaged-store  a save game spoilt in IndexedDB gives a fresh game
//   back           the browser's back leaves a level for the home screen and keeps the page
//   turns          the phone turned both ways and back on the home screen, in a level and
//                  with the completion dialog up: every tile and button stays on the screen
//                  and takes a tap, the board fills its room (finger-sized squares turned);
//                  screenshots of each into --out
//   no-statistics  sharing turned off in Settings (kept over a reload) posts nothing for a
//                  solved level or the home screen; turned back on, the home screen posts
//   screenshots    the page on the phone and on a desktop, into --out (docs/screenshots/)
//   level-link     the page opened with #level= of a small board plays it, solved by touch;
//                  leaving offers to keep it, and once kept it is among My levels, over a
//                  reload too (IndexedDB)
//   editor         Create on the home screen; a two-move board drawn by touch (a block and a
//                  target), its verdict timed, Test plays it and is solved by touch, Back
//                  returns to the board as it was, and Save keeps it among My levels; then a
//                  12 x 12 board with four blocks and six gadgets, kept from its link and
//                  opened in the editor, its verdict timed
//
// Measurements (page load to first frame, frame work during a slide, sizes) are printed
// and written to --out/measurements.txt.
"use strict";

const childProcess = require("child_process");
const fs = require("fs");
const path = require("path");
const zlib = require("zlib");

const args = parseArguments(process.argv.slice(2));
const { chromium } = require(args.playwright);

const PHONE = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, hasTouch: true, isMobile: true };
const DESKTOP = { viewport: { width: 1280, height: 800 }, deviceScaleFactor: 1, hasTouch: false, isMobile: false };

function parseArguments(list) {
  const parsed = { case: list[0] };
  for (let i = 1; i < list.length; i += 2) {
    if (!list[i].startsWith("--") || i + 1 >= list.length)
      throw new Error(`bad argument ${list[i]}`);
    parsed[list[i].slice(2)] = list[i + 1];
  }
  for (const needed of ["site", "server", "data", "out", "chromium", "playwright"])
    if (!parsed[needed]) throw new Error(`--${needed} is missing`);
  return parsed;
}

function check(condition, what) {
  if (!condition) throw new Error(`check failed: ${what}`);
}

const measurements = [];
function measure(line) {
  console.log(line);
  measurements.push(line);
}

// Starts a program and gives the first match of `pattern` in what it prints.
function startPrinting(command, argv, pattern, what) {
  const child = childProcess.spawn(command, argv, { stdio: ["ignore", "pipe", "inherit"] });
  const found = new Promise((resolve, reject) => {
    let seen = "";
    child.stdout.on("data", (chunk) => {
      seen += chunk;
      const match = pattern.exec(seen);
      if (match) resolve(match[1]);
    });
    child.on("exit", (code) => reject(new Error(`${what} stopped (${code}): ${seen}`)));
    child.on("error", (e) => reject(new Error(`${what} cannot be started (${command}): ${e.message}` +
      (command === args.stats ? "; build it with cmake --build --preset default --target glissade-stats" : ""))));
    setTimeout(() => reject(new Error(`${what} did not start`)), 10000);
  });
  return { child, found };
}

// The page's server, with the log server's /Log writing into a file of the case's folder;
// with --stats, also handing the posts to a collector on a SQLite file of that folder.
async function startServer(root = args.site, port = 0, keepPosts = false) {
  const postsFile = path.join(args.out, "posts.txt");
  if (!keepPosts) fs.rmSync(postsFile, { force: true });
  let collector = null;
  let statsUrl = null;
  if (args.stats) {
    const db = path.join(args.out, "stats.db");
    for (const file of [db, db + "-wal", db + "-shm"]) fs.rmSync(file, { force: true });
    const started = startPrinting(args.stats, ["serve", "--db", `sqlite:${db}`, "--listen", "127.0.0.1:0"],
      /keeping posts to (http:\/\/127\.0\.0\.1:\d+)\/Log/, "the collector");
    collector = started.child;
    statsUrl = await started.found;
  }
  const server = startPrinting("/usr/bin/python3",
    [args.server, "--root", root, "--port", String(port), "--log-file", postsFile,
     ...(statsUrl ? ["--collector", statsUrl] : [])],
    /served at (http:\/\/\S+)/, "the web server");
  const url = await server.found;
  const stopped = new Promise((done) => server.child.on("exit", done));
  return {
    url, postsFile, statsUrl, root,
    stop: () => { server.child.kill(); if (collector) collector.kill(); return stopped; },
  };
}

async function launchBrowser() {
  return chromium.launch({
    executablePath: args.chromium,
    headless: true,
    args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"],
  });
}

// A page of the game with its console kept; a script error on the page fails the case.
async function newPage(context) {
  const page = await context.newPage();
  page.consoleLines = [];
  page.on("console", (message) => page.consoleLines.push(`${message.type()}: ${message.text()}`));
  page.on("pageerror", (error) => page.consoleLines.push(`page error: ${error.message}`));
  return page;
}

function consoleOf(page) {
  return page.consoleLines.join("\n");
}

// The end of a page: its console kept in the case's folder; a script error on the page or a
// report the browser could not post fails the case.
async function closePage(context, page) {
  fs.appendFileSync(path.join(args.out, "console.txt"), consoleOf(page) + "\n");
  const faults = page.consoleLines.filter((line) =>
    line.startsWith("page error:") || /not sent|could not be stored|could not be read/.test(line));
  await context.close();
  check(faults.length === 0, `the page reported no faults:\n${faults.join("\n")}`);
}

async function waitForGame(page) {
  try {
    await page.waitForFunction(
      () => window.Module && Module.glissadePage && Module.glissadePage.frames > 3 &&
        typeof Module.glissadeQuery === "function",
      null, { timeout: 60000, polling: 50 });
  } catch (error) {
    throw new Error(`the game did not start drawing:\n${consoleOf(page)}`);
  }
}

// A fresh context on `device` with the game's page open and drawing.
async function openGame(browser, device) {
  const context = await browser.newContext(device);
  const page = await newPage(context);
  await page.goto(server.url);
  await waitForGame(page);
  return { context, page };
}

// Waits until the store has written the game's saves to IndexedDB.
async function waitForSaved(page) {
  await page.waitForFunction(() => Module.glissadeStore.idle() && Module.glissadeStore.saves > 0,
    null, { timeout: 10000 });
}

async function state(page) {
  const text = await page.evaluate(() => Module.glissadeQuery("state"));
  return JSON.parse(text);
}

async function waitForState(page, test, what, timeout = 20000) {
  const until = Date.now() + timeout;
  let last;
  while (Date.now() < until) {
    last = await state(page);
    if (test(last)) return last;
    await page.waitForTimeout(50);
  }
  throw new Error(`timed out waiting for ${what}; the game's state: ${JSON.stringify(last)}\n` +
    consoleOf(page));
}

// Canvas pixels (from the top left) to the page's CSS pixels.
async function toPage(page, s, x, y) {
  const r = await page.evaluate(() => {
    const b = Module.canvas.getBoundingClientRect();
    return { left: b.left, top: b.top, width: b.width, height: b.height };
  });
  return { x: r.left + x * r.width / s.screen[0], y: r.top + y * r.height / s.screen[1] };
}

function centre(button) {
  return { x: button.x + button.width / 2, y: button.y + button.height / 2 };
}

async function tapCanvas(page, s, at) {
  const p = await toPage(page, s, at.x, at.y);
  await page.touchscreen.tap(p.x, p.y);
}

// A finger put down, moved over several frames and lifted: what a flick on a phone is.
// Waits until the page has run a frame since the last touch event, so that every event of a
// drag reaches the game in a frame of its own however busy the machine is, as a finger's do.
async function nextFrame(page) {
  const seen = await page.evaluate(() => Module.glissadePage.frames);
  await page.waitForFunction((n) => Module.glissadePage.frames > n, seen, { timeout: 10000 });
}

async function touchDrag(page, from, to, steps = 8) {
  const cdp = await page.context().newCDPSession(page);
  const point = (p) => [{ x: p.x, y: p.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: point(from) });
  for (let i = 1; i <= steps; i++) {
    await nextFrame(page);
    const t = i / steps;
    await cdp.send("Input.dispatchTouchEvent", {
      type: "touchMove",
      touchPoints: point({ x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t }),
    });
  }
  await nextFrame(page);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

// What the player sees: a screenshot of the page at CSS pixel size, read back in the page.
async function screenPixels(page) {
  const png = await page.screenshot({ scale: "css" });
  return page.evaluate(async (base64) => {
    const image = new Image();
    image.src = "data:image/png;base64," + base64;
    await image.decode();
    const c = document.createElement("canvas");
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext("2d");
    g.drawImage(image, 0, 0);
    return { width: c.width, height: c.height, data: Array.from(g.getImageData(0, 0, c.width, c.height).data) };
  }, png.toString("base64"));
}

function pixel(shot, x, y) {
  const i = (Math.round(y) * shot.width + Math.round(x)) * 4;
  return shot.data.slice(i, i + 3);
}

function distance(a, b) {
  return Math.abs(a[0] - b[0]) + Math.abs(a[1] - b[1]) + Math.abs(a[2] - b[2]);
}

// Distinct colours (to 4 bits a channel) and the share of pixels far from `background` in
// a rectangle of CSS pixels.
function regionStats(shot, r, background) {
  const colours = new Set();
  let far = 0;
  let count = 0;
  for (let y = Math.max(0, Math.floor(r.y)); y < Math.min(shot.height, r.y + r.height); y++) {
    for (let x = Math.max(0, Math.floor(r.x)); x < Math.min(shot.width, r.x + r.width); x++) {
      const p = pixel(shot, x, y);
      colours.add((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
      if (distance(p, background) > 60) far++;
      count++;
    }
  }
  return { colours: colours.size, farShare: count ? far / count : 0 };
}

// The levels in play order, read from the catalogue as the game reads it.
function catalogueLevels() {
  const catalogue = fs.readFileSync(path.join(args.data, "catalogue.toml"), "utf8");
  const list = /levels\s*=\s*\[([\s\S]*?)\]/.exec(catalogue);
  check(list, "catalogue.toml lists levels");
  const names = [...list[1].replace(/#.*$/gm, "").matchAll(/"([^"]+)"/g)].map((m) => m[1]);
  check(names.length >= 2, "catalogue.toml has levels");
  return names;
}

// The home screen's tile of a level: the button named after it.
function levelTile(s, name) {
  return s.buttons.find((b) => b.name === name);
}

// The tiles on show, in play order.
function levelTiles(s) {
  return catalogueLevels().map((name) => levelTile(s, name)).filter((b) => b);
}

async function openFirstLevel(page) {
  const home = await state(page);
  const first = catalogueLevels()[0];
  const tile = levelTile(home, first);
  check(tile, `the home screen shows the first level's tile: ${JSON.stringify(home.buttons)}`);
  await tapCanvas(page, home, centre(tile));
  // Played as a player would: once the scene change's cover has gone from the board.
  return waitForState(page, (s) => s.level === first && s.blocks.length > 0 && !s.busy && !s.covered,
    `the first level (${first}) after a tap on the first tile`);
}

// Plays the hint's move with a touch drag until the level is solved; gives the frame work
// measured during the slides.
async function solveWithHints(page) {
  const slideWork = [];
  for (let move = 0; move < 12; move++) {
    let s = await state(page);
    if (s.complete) return slideWork;
    const asked = await page.evaluate(() => Module.glissadePage.frames);
    await page.keyboard.press("h");
    s = await waitForState(page, (t) => (t.hint && !t.covered) || t.complete, "a hint");
    if (s.complete) return slideWork;
    // The page has no worker thread for the search: it runs in a frame of its own.
    const searchFrame = await page.evaluate((from) => {
      const p = Module.glissadePage;
      return Math.max(...p.frameWork.slice(-Math.min(p.frames - from, p.frameWork.length)));
    }, asked);
    measure(`longest frame while the hint was searched: ${searchFrame.toFixed(2)} ms`);
    const angle = s.hint.degrees * Math.PI / 180;
    const reach = 1.6 * s.pixelsPerSquare;
    const from = await toPage(page, s, s.hint.x, s.hint.y);
    const to = await toPage(page, s, s.hint.x + reach * Math.cos(angle), s.hint.y - reach * Math.sin(angle));
    const before = await page.evaluate(() => Module.glissadePage.frames);
    await touchDrag(page, from, to);
    await waitForState(page, (t) => t.moves > s.moves && (!t.busy || t.complete), `move ${move + 1} to end`);
    const work = await page.evaluate((from) => {
      const p = Module.glissadePage;
      const n = p.frames - from;
      return p.frameWork.slice(-Math.min(n, p.frameWork.length));
    }, before);
    slideWork.push(...work);
  }
  throw new Error("the first level was not solved within 12 hinted moves");
}

// Frames the page drew in the next second, a second's worth.
async function frameRate(page) {
  return page.evaluate(async () => {
    const start = Module.glissadePage.frames;
    const t0 = performance.now();
    await new Promise((done) => setTimeout(done, 1000));
    return (Module.glissadePage.frames - start) * 1000 / (performance.now() - t0);
  });
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];
}

async function caseHome(browser) {
  const { context, page } = await openGame(browser, PHONE);
  const firstFrame = await page.evaluate(() => Module.glissadePage.firstFrameMs);
  measure(`page load to first frame: ${Math.round(firstFrame)} ms (phone, 390x844 at 3x)`);
  measure(`frames a second on the home screen: ${(await frameRate(page)).toFixed(1)} (phone)`);
  let s = await state(page);
  check(s.screen[0] === 390 * 3 && s.screen[1] === 844 * 3,
    `the canvas has the phone's pixels (1170 x 2532), not ${s.screen}`);
  const size = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(size[0] === 1170 && size[1] === 2532, `the canvas element is 1170 x 2532, not ${size}`);
  check(s.level === "", "no level is open on the home screen");

  const tiles = levelTiles(s);
  check(tiles.length >= 3, `several level tiles on show: ${tiles.length}`);
  const shot = await screenPixels(page);
  // The background: a corner below the tiles' row; every tile stands out of it, the first
  // (its preview of the level) with a picture's many colours.
  const background = pixel(shot, 2, shot.height - 2);
  const tile = tiles[0];
  const css = (v) => v / 3;
  const tileRect = { x: css(tile.x), y: css(tile.y), width: css(tile.width), height: css(tile.height) };
  const stats = regionStats(shot, tileRect, background);
  check(stats.colours >= 6, `the first tile is drawn with a picture's colours (${stats.colours})`);
  check(stats.farShare > 0.2, `the first tile stands out of the background (${stats.farShare})`);
  // The page is the game's, edge to edge: nothing of the page's own background shows (its
  // colour is the menus' ground, so a colour the game never draws stands in for it here).
  await page.addStyleTag({ content: "html, body { background: #ff00ff !important; }" });
  const covered = await screenPixels(page);
  const magenta = regionStats(covered, { x: 0, y: 0, width: covered.width, height: covered.height }, [255, 0, 255]);
  check(magenta.farShare > 0.999, `the game covers the page (${magenta.farShare} of it is the game's)`);

  // A turn of the phone: the canvas follows, and so does the layout.
  await page.setViewportSize({ width: 844, height: 390 });
  s = await waitForState(page, (t) => t.screen[0] === 844 * 3 && t.screen[1] === 390 * 3,
    "the canvas to follow the turned screen");
  check(levelTiles(s).length >= 3, "the home screen lays out its tiles on the turned screen");
  await closePage(context, page);
}

// The day's puzzle made by the page for three dates, the page's clock set to each: the same
// level file, byte for byte, as the desktop's (its digests are the ones the desktop's tests
// pin, tests/content/DailyPuzzleTest.cpp), made in slices while the home screen draws.
async function caseDaily(browser) {
  const pinned = { "2027-01-04": 0xcad85d50, "2027-01-10": 0x2eb7f094, "2028-02-29": 0x9a977d0d };
  const fnv1a = (text) => {
    let hash = 0x811c9dc5;
    for (const byte of Buffer.from(text, "utf8")) {
      hash ^= byte;
      hash = Math.imul(hash, 16777619) >>> 0;
    }
    return hash >>> 0;
  };
  const times = [];
  for (const [date, digest] of Object.entries(pinned)) {
    const context = await browser.newContext(PHONE);
    const noon = Date.parse(`${date}T12:00:00Z`);
    await context.addInitScript((at) => {
      const realNow = Date.now.bind(Date);
      const offset = at - realNow();
      Date.now = () => realNow() + offset;
    }, noon);
    const page = await newPage(context);
    await page.goto(server.url);
    await waitForGame(page);
    await page.waitForFunction(() => JSON.parse(Module.glissadeQuery("daily")).ready, null,
      { timeout: 30000, polling: 50 });
    const daily = JSON.parse(await page.evaluate(() => Module.glissadeQuery("daily")));
    check(daily.date === date, `the page made the puzzle of ${date}, not ${daily.date}`);
    check(fnv1a(daily.text) === digest,
      `the page's level of ${date} is the desktop's (digest ${fnv1a(daily.text).toString(16)}, ` +
      `the desktop's ${digest.toString(16)}):\n${daily.text}`);
    measure(`daily ${date}: made in ${Math.round(daily.ms)} ms, ${Math.round(daily.searchMs)} ms ` +
      `of it searching in the frames' slices`);
    times.push(daily.searchMs);
    measure(`frames a second on the home screen after it: ${(await frameRate(page)).toFixed(1)}`);
    await closePage(context, page);
  }
  measure(`daily puzzle in the page: slowest of three ${Math.round(Math.max(...times))} ms`);
}

async function caseFirstLevel(browser) {
  const { context, page } = await openGame(browser, PHONE);
  await page.waitForTimeout(300);
  let s = await openFirstLevel(page);
  check(s.stars === 0, "a fresh game has no completed level");
  // The tap was the page's first touch: the sound starts with it.
  const audio = await page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : "none");
  check(audio === "running", `the sound runs after the first tap (its state: ${audio})`);

  const work = await solveWithHints(page);
  check(work.length > 10, `frames were drawn during the slides (${work.length})`);
  measure(`frame work during slides: ${percentile(work, 0.95).toFixed(2)} ms at the 95th percentile, ` +
    `${percentile(work, 0.5).toFixed(2)} ms median, over ${work.length} frames`);
  measure(`longest frame after the first second: ${(await page.evaluate(() => Module.glissadePage.longestAfterFirstSecond || 0)).toFixed(2)} ms ` +
    "(the hint searches among them)");
  measure(`longest frame during the slides: ${Math.max(...work).toFixed(2)} ms`);
  s = await waitForState(page, (t) => t.complete, "the level to be complete");
  check(s.stars === 1, `the completion is counted (${s.stars} stars)`);
  s = await waitForState(page, (t) => t.buttons.some((b) => /next/i.test(b.text) && b.interactable),
    "the completion dialog's Next button", 15000);
  const next = s.buttons.find((b) => /next/i.test(b.text) && b.interactable);
  const first = s.level;

  // The statistics went to the log server through fetch.
  const until = Date.now() + 10000;
  let posts = "";
  while (Date.now() < until && !posts.includes(first)) {
    posts = fs.existsSync(server.postsFile) ? fs.readFileSync(server.postsFile, "utf8") : "";
    await page.waitForTimeout(100);
  }
  check(posts.includes(first), `the statistics posted to /Log name the level:\n${posts}`);
  if (server.statsUrl) {
    // The collector kept it: its report counts the level solved by one player.
    const row = new RegExp(`\\n1,${first},[^\\n]*?,\\d+,1,1,1\\.0000,`);
    let report = "";
    while (Date.now() < until + 5000 && !row.test(report)) {
      report = await (await fetch(`${server.statsUrl}/report.csv`)).text();
      await page.waitForTimeout(100);
    }
    check(row.test(report), `the collector's report has the solved level ${first}:\n${report}`);
  }

  await tapCanvas(page, s, centre(next));
  s = await waitForState(page, (t) => t.level !== "" && t.level !== first && t.blocks.length > 0,
    "the next level after Next");
  const second = s.level;

  // Everything saved is in IndexedDB once the store is idle; a reload reads it back.
  await waitForSaved(page);
  await page.reload();
  await waitForGame(page);
  s = await state(page);
  check(s.stars === 1, `the completion is kept over a reload (${s.stars} stars)\n${consoleOf(page)}`);
  // The second level is open to play from the home screen now.
  const secondTile = levelTile(s, second);
  check(secondTile, `the tile of ${second} on the home screen after the reload`);
  await tapCanvas(page, s, centre(secondTile));
  await waitForState(page, (t) => t.level === second, `the second level (${second}) from its tile`);
  await closePage(context, page);
}

async function caseDamagedStore(browser) {
  const { context, page } = await openGame(browser, PHONE);
  await page.waitForTimeout(300);
  await openFirstLevel(page);
  await solveWithHints(page);
  await waitForState(page, (t) => t.stars === 1, "the completion to be saved");
  await waitForSaved(page);
  // The save game cut in half in the store, the settings overwritten with text.
  const kept = await page.evaluate(() => {
    const FS = Module.FS;
    const folder = Module.glissadeStore.folder;
    const save = FS.readFile(folder + "/gameSave.save");
    FS.writeFile(folder + "/gameSave.save", save.slice(0, Math.floor(save.length / 2)));
    FS.writeFile(folder + "/settings.save", "not a settings file");
    Module.glissadeStore.save();
    return save.length;
  });
  check(kept > 0, "the save game was in the data folder");
  await page.waitForFunction(() => Module.glissadeStore.idle(), null, { timeout: 10000 });
  await page.reload();
  await waitForGame(page);
  const s = await state(page);
  check(s.stars === 0, `a damaged save game gives a fresh game (${s.stars} stars)`);
  check(s.level === "" && levelTiles(s).length > 0, "the fresh game opens on the home screen");
  await openFirstLevel(page);
  await closePage(context, page);
}

// Taps the named button of the screen on show and waits for `next` to hold.
// Taps the button of the screen on show named `name` (and captioned `text`, when given)
// and waits for `next` to hold.
async function tapButton(page, name, next, what, text = /./) {
  const wanted = (b) => b.name === name && text.test(b.text) && b.interactable;
  await waitForState(page, (t) => t.buttons.some(wanted), `the ${name}`);
  await page.waitForTimeout(1500);  // the screen's entrance: taps wait for it to end
  const s = await state(page);
  await tapCanvas(page, s, centre(s.buttons.find(wanted)));
  return waitForState(page, next, what);
}

// The posts the log server has had, one for each.
function postsOf(file) {
  const text = fs.existsSync(file) ? fs.readFileSync(file, "utf8") : "";
  return text.split("\n\n").filter((post) => post.trim() !== "");
}

// Statistics go out when a level is solved and when the home screen opens (the save's
// figures so far). Turned off in Settings, neither sends anything.
async function caseNoStatistics(browser) {
  const { context, page } = await openGame(browser, PHONE);
  const postsAfter = async (count, what) => {
    const until = Date.now() + 10000;
    while (Date.now() < until && postsOf(server.postsFile).length < count)
      await page.waitForTimeout(100);
    const posts = postsOf(server.postsFile);
    check(posts.length === count, `${count} posts ${what}, not ${posts.length}:\n${posts.join("\n--\n")}`);
    return posts;
  };
  await postsAfter(1, "once the home screen has opened, sharing on as it starts");
  const statisticsOn = (t) => t.buttons.some((b) => b.name === "Statistics Button" && /: On$/.test(b.text));
  const statisticsOff = (t) => t.buttons.some((b) => b.name === "Statistics Button" && /: Off$/.test(b.text));
  await tapButton(page, "Settings Button", statisticsOn, "the settings screen, sharing on");
  await tapButton(page, "Statistics Button", statisticsOff, "sharing turned off");
  // The choice is the player's own file in the data folder, kept over a reload.
  await waitForSaved(page);
  await page.reload();
  await waitForGame(page);
  const kept = await page.evaluate(() =>
    Module.FS.readFile(Module.glissadeStore.folder + "/preferences.toml", { encoding: "utf8" }));
  check(/share_statistics = false/.test(kept), `preferences.toml says sharing is off:\n${kept}`);

  // The home screen again, the first level solved, the home screen once more: all silent.
  await page.waitForTimeout(300);
  let s = await openFirstLevel(page);
  const first = s.level;
  await page.waitForTimeout(1500);  // the level's entrance
  await solveWithHints(page);
  await waitForState(page, (t) => t.buttons.some((b) => /next/i.test(b.text) && b.interactable),
    "the completion dialog's Next button", 15000);
  await tapButton(page, "Menu Button", (t) => t.level === "" && levelTiles(t).length > 0,
    "the home screen from the dialog", /Levels/);
  // Sharing back on: the home screen's next opening posts, and is the second post of all.
  // Anything sent while sharing was off would have gone out before it.
  await tapButton(page, "Settings Button", statisticsOff, "the settings screen, sharing off");
  await tapButton(page, "Statistics Button", statisticsOn, "sharing turned back on");
  await tapButton(page, "Back Button", (t) => t.level === "" && levelTiles(t).length > 1,
    "the home screen");
  const posts = await postsAfter(2, "once sharing is back on and the home screen open");
  check(posts[1].includes(first), `the post after sharing is back on has the first level:\n${posts[1]}`);
  await closePage(context, page);
}

async function caseBack(browser) {
  const { context, page } = await openGame(browser, PHONE);
  // A reload keeps the page's history entries as they were: back still leaves as below.
  await page.reload();
  await waitForGame(page);
  await page.waitForTimeout(300);
  await openFirstLevel(page);
  await page.goBack();
  const s = await waitForState(page, (t) => t.level === "" && levelTiles(t).length > 0,
    "the home screen after the browser's back");
  check(page.url().startsWith(server.url), `the page stays (${page.url()})`);
  check(s.stars === 0, "nothing is completed by going back");
  // Back on the home screen leaves the game for the page the player came from.
  await page.goBack();
  await page.waitForURL("about:blank", { timeout: 10000 });
  await closePage(context, page);
}

const UPRIGHT = { width: 390, height: 844 };
const TURNED = { width: 844, height: 390 };

// Turns the phone: the viewport takes the other shape, and the game's canvas follows.
async function turnPhone(page, size) {
  await page.setViewportSize(size);
  return waitForState(page, (t) => t.screen[0] === size.width * 3 && t.screen[1] === size.height * 3,
    `the canvas to follow the phone turned to ${size.width} x ${size.height}`);
}

function shapeName(size) {
  return size.width > size.height ? "landscape" : "portrait";
}

// Waits a moment for a layout (the scene's cover may still be fading out over it), then
// fails with what is wrong with it.
async function expectLayout(page, problemsOf, where) {
  let problems = [];
  try {
    return await waitForState(page, (t) => (problems = problemsOf(t, where)).length === 0, where, 5000);
  } catch (error) {
    throw new Error(`check failed: ${problems.join("; ")}`);
  }
}

// Gathers what fails, for expectLayout.
function collector() {
  const problems = [];
  const check = (condition, what) => { if (!condition) problems.push(what); };
  return { problems, check };
}

// On the home screen: every tile stands on the screen across, the grid in the middle, the
// first row takes taps, and so does every other button.
function homeProblems(s, where) {
  const { problems, check } = collector();
  const names = new Set(catalogueLevels());
  const tiles = s.buttons.filter((b) => names.has(b.name));
  check(tiles.length === names.size, `${where}: every level has its tile (${tiles.length})`);
  const left = Math.min(...tiles.map((t) => t.x));
  const right = Math.max(...tiles.map((t) => t.x + t.width));
  check(left >= 0 && right <= s.screen[0], `${where}: the tiles stand on the screen (${left} to ${right})`);
  // Turned, the header is a column at the left (Progress and Settings side by side in it)
  // and the grid stands in the middle of the rest.
  const progress = s.buttons.find((b) => b.name === "Progress Button");
  const settings = s.buttons.find((b) => b.name === "Settings Button");
  const headerMiddle = progress && settings ? (progress.x + settings.x + settings.width) / 2 : s.screen[0] / 2;
  const gridLeft = headerMiddle < s.screen[0] / 3 ? 2 * headerMiddle : 0;
  check(Math.abs(left - gridLeft - (s.screen[0] - right)) < 4,
    `${where}: the grid stands in the middle (${left - gridLeft} on the left, ${s.screen[0] - right} on the right)`);
  const reachable = tiles.filter((t) => t.reachable);
  check(reachable.length >= 3, `${where}: a row of tiles takes taps (${reachable.length})`);
  check(tiles.slice(0, 3).every((t) => t.reachable), `${where}: the first tiles take taps`);
  // The grid scrolls: its tiles, and the section of the player's own levels under the last
  // stage, take taps once scrolled to.
  const inGrid = new Set([...names, "My Levels Button", "Make Level Button"]);
  const others = s.buttons.filter((b) => !inGrid.has(b.name));
  const lost = others.filter((b) => !b.reachable).map((b) => b.name);
  check(others.length > 0 && lost.length === 0, `${where}: every other button takes taps (not: ${lost})`);
  return problems;
}

// In a level: the four buttons take taps, and the board fills its room.
function levelProblems(s, where) {
  const { problems, check } = collector();
  for (const name of ["Back Button", "Restart Button", "Undo Button", "Hint Button"]) {
    const button = s.buttons.find((b) => b.name === name);
    check(button && button.reachable, `${where}: ${name} takes taps`);
  }
  if (!s.board || !s.viewport) return [`${where}: the board and its room are not known`];
  const b = s.board;
  const v = s.viewport;
  check(b.x >= v.x - 2 && b.y >= v.y - 2 && b.x + b.width <= v.x + v.width + 2 &&
    b.y + b.height <= v.y + v.height + 2, `${where}: the board stays in its room (${JSON.stringify(s.board)} in ${JSON.stringify(s.viewport)})`);
  const fill = Math.max(b.width / v.width, b.height / v.height);
  check(fill > 0.98, `${where}: the board fills its room one way (${fill.toFixed(3)})`);
  return problems;
}

// With the completion dialog up: its three ways on take taps.
function dialogProblems(s, where) {
  const { problems, check } = collector();
  check(s.dialog, `${where}: the dialog is up`);
  for (const name of ["Next Button", "Menu Button"]) {
    const button = s.buttons.find((b) => b.name === name);
    check(button && button.reachable, `${where}: the dialog's ${name} takes taps`);
  }
  const again = s.buttons.find((b) => b.text === "Again");
  check(again && again.reachable, `${where}: the dialog's Again takes taps`);
  return problems;
}

async function caseTurns(browser) {
  const { context, page } = await openGame(browser, PHONE);
  await page.waitForTimeout(300);
  const shots = async (name) => page.screenshot({ path: path.join(args.out, `layout-web-${name}.png`) });

  // Home: turned, back, turned again, back: every one of them lays out afresh.
  let s = await expectLayout(page, homeProblems, "home, portrait at the start");
  await shots("home-portrait");
  for (const size of [TURNED, UPRIGHT, TURNED, UPRIGHT]) {
    await turnPhone(page, size);
    s = await expectLayout(page, homeProblems, `home, turned to ${shapeName(size)}`);
    if (size === TURNED) await shots("home-landscape");
  }
  // After landscape then portrait, the grid is there to tap.
  s = await turnPhone(page, TURNED);
  s = await turnPhone(page, UPRIGHT);
  s = await openFirstLevel(page);

  // A level, both ways.
  for (const size of [TURNED, UPRIGHT, TURNED]) {
    await turnPhone(page, size);
    s = await expectLayout(page, levelProblems, `the first level, ${shapeName(size)}`);
    const square = s.pixelsPerSquare / 3;
    measure(`${s.level} ${shapeName(size)}: a square is ${square.toFixed(1)} CSS pixels`);
    if (size === TURNED) {
      check(square >= 44, `${s.level} turned: squares of a finger's size (${square.toFixed(1)} CSS pixels)`);
      check(s.board.height > 0.9 * s.screen[1] || s.board.width > 0.6 * s.screen[0],
        `${s.level} turned: the board takes the room it has (${JSON.stringify(s.board)})`);
    }
    await page.waitForTimeout(200);
    await shots(`level-${shapeName(size)}`);
  }

  // Solved turned; the dialog turned both ways, its three ways on taking taps each time.
  await solveWithHints(page);
  s = await waitForState(page, (t) => t.dialog && t.buttons.some((b) => b.name === "Next Button" && b.interactable),
    "the completion dialog", 15000);
  await page.waitForTimeout(1500);  // the entrance
  for (const size of [UPRIGHT, TURNED, UPRIGHT, TURNED]) {
    await turnPhone(page, size);
    s = await expectLayout(page, dialogProblems, `the dialog, ${shapeName(size)}`);
    const next = s.buttons.find((b) => b.name === "Next Button");
    measure(`dialog ${shapeName(size)}: Next is ${(next.width / 3).toFixed(0)} x ${(next.height / 3).toFixed(0)} CSS pixels`);
    await page.waitForTimeout(200);
    await shots(`dialog-${shapeName(size)}`);
  }
  const first = s.level;
  const next = s.buttons.find((b) => b.name === "Next Button");
  await tapCanvas(page, s, centre(next));
  s = await waitForState(page, (t) => t.level !== "" && t.level !== first && t.blocks.length > 0,
    "the next level after Next on the turned phone");
  await expectLayout(page, levelProblems, "the second level, landscape after Next");
  await closePage(context, page);
}

async function caseScreenshots(browser) {
  fs.mkdirSync(args.out, { recursive: true });
  const phone = await openGame(browser, PHONE);
  await phone.page.waitForTimeout(300);
  await openFirstLevel(phone.page);
  await phone.page.waitForTimeout(1500);  // the level's entrance
  await phone.page.screenshot({ path: path.join(args.out, "web-phone.png") });
  await closePage(phone.context, phone.page);

  const { context: desktop, page } = await openGame(browser, DESKTOP);
  const firstFrame = await page.evaluate(() => Module.glissadePage.firstFrameMs);
  measure(`page load to first frame: ${Math.round(firstFrame)} ms (desktop, 1280x800)`);
  await page.waitForTimeout(1500);
  await page.screenshot({ path: path.join(args.out, "web-desktop.png") });
  measure(`frames a second on the home screen: ${(await frameRate(page)).toFixed(1)} (desktop)`);
  // The mouse plays as on the desktop: a click on the first tile opens the level.
  const home = await state(page);
  const first = catalogueLevels()[0];
  const tile = levelTile(home, first);
  check(tile, "the first level's tile on the desktop's home screen");
  const at = await toPage(page, home, centre(tile).x, centre(tile).y);
  await page.mouse.click(at.x, at.y);
  await waitForState(page, (t) => t.level === first, "the first level after a click on its tile");
  await closePage(desktop, page);

  for (const file of ["glissade.wasm", "glissade.data", "glissade.js"]) {
    const bytes = fs.readFileSync(path.join(args.site, file));
    measure(`${file}: ${(bytes.length / 1024).toFixed(0)} KiB, ` +
      `${(zlib.gzipSync(bytes, { level: 9 }).length / 1024).toFixed(0)} KiB gzipped`);
  }
}

// A friend's level as a link: a block that goes right, then down onto the target. Its code
// is pinned: the code's format is the same in every build.
const LINK_CODE = "1IwYFAQIAEFJvdW5kIFRoZSBDb3JuZXIAAIDneQABAAAPAQsAuuYjnA";
const LINK_LEVEL = "round-the-corner";
// The largest board the editor makes, 12 x 12 with its frame, four blocks and six gadgets
// (tests/support/TwelveSquareBoard.h): par 4, 24,676 positions.
const TWELVE_CODE = "1TwwMAgQ6DlR3ZWx2ZSBTcXVhcmVzBnR3ZWx2ZQAA4H1-p3v-5n7y519u53--BwAEAAAGGAAFNAAKTQALCAgACwEcBQUpAwoxAToFAkcCTwBPhmld";

function buttonNamed(s, name) {
  return s.buttons.find((b) => b.name === name && b.reachable);
}

function buttonWith(s, name, text) {
  return s.buttons.find((b) => b.name === name && b.text === text && b.reachable);
}

async function tapNamed(page, name, text) {
  const s = await waitForState(page, (t) => !t.covered && (text ? buttonWith(t, name, text) : buttonNamed(t, name)),
    `the button ${name}${text ? ` (${text})` : ""}`);
  await tapCanvas(page, s, centre(text ? buttonWith(s, name, text) : buttonNamed(s, name)));
}

// Solved by touch with the hints, then left through the completion dialog's Levels.
async function solveAndLeave(page) {
  await solveWithHints(page);
  await waitForState(page, (t) => t.complete, "the level to be complete");
  await waitForState(page, (t) => t.dialog && buttonNamed(t, "Menu Button"), "the completion dialog", 15000);
  await page.waitForTimeout(600);  // its entrance
  await tapNamed(page, "Menu Button");
}

async function caseLevelLink(browser) {
  const context = await browser.newContext(PHONE);
  const page = await newPage(context);
  await page.goto(`${server.url}#level=${LINK_CODE}`);
  await waitForGame(page);
  await waitForState(page, (t) => t.level === LINK_LEVEL && t.blocks.length > 0 && !t.busy && !t.covered,
    "the level of the link");
  await solveAndLeave(page);
  let s = await waitForState(page, (t) => t.scene === "my-levels" && buttonNamed(t, "Keep Button"),
    "My levels offering to keep the level");
  check(s.stars === 0, "the catalogue's save game never heard of the level");
  await tapNamed(page, "Keep Button");
  s = await waitForState(page, (t) => t.scene === "my-levels" && (t.notice || "").includes("is kept") &&
    buttonNamed(t, "Play Button"), "the level kept among My levels");
  await waitForSaved(page);
  // Over a reload, from IndexedDB: the same link opens the level again, and My levels lists
  // it once.
  await page.reload();
  await waitForGame(page);
  await waitForState(page, (t) => t.level === LINK_LEVEL && !t.covered, "the level of the link again");
  await tapNamed(page, "Back Button");
  s = await waitForState(page, (t) => t.scene === "my-levels" && !t.covered, "My levels after the level");
  const rows = s.buttons.filter((b) => b.name === "Play Button");
  check(rows.length === 1, `My levels lists the kept level once (${rows.length} rows)`);
  await closePage(context, page);
}

async function caseEditor(browser) {
  const { context, page } = await openGame(browser, PHONE);
  await page.waitForTimeout(300);
  await tapNamed(page, "Create Button");
  let s = await waitForState(page, (t) => t.editor && t.board && !t.covered, "the editor");
  check(s.editor.columns === 7 && s.editor.rows === 7, `a 7 x 7 board to start (${s.editor.columns} x ${s.editor.rows})`);
  // The centre of a square of the board, from its column and row (top left 0, 0).
  const square = (t, column, row) => ({
    x: t.board.x + (column + 0.5) * t.board.width / t.editor.columns,
    y: t.board.y + (row + 0.5) * t.board.height / t.editor.rows,
  });
  await tapNamed(page, "Face", "Block");
  s = await state(page);
  await tapCanvas(page, s, square(s, 1, 1));
  await tapNamed(page, "Face", "Target");
  s = await state(page);
  const drawn = Date.now();
  await tapCanvas(page, s, square(s, 5, 5));
  s = await waitForState(page, (t) => t.editor.verdict.startsWith("Par 2"), "the verdict of the board");
  measure(`the editor's verdict on the phone: "${s.editor.verdict}" within ${Date.now() - drawn} ms of the last tap`);

  await tapNamed(page, "Test Button");
  await waitForState(page, (t) => t.level !== "" && t.blocks.length === 1 && !t.busy && !t.covered,
    "the board played in Test");
  await solveAndLeave(page);
  s = await waitForState(page, (t) => t.editor && !t.covered, "the editor again after Test");
  check(s.editor.columns === 7 && s.editor.solved, `the board as it was, solved: ${JSON.stringify(s.editor)}`);
  await tapNamed(page, "Save Button");
  s = await waitForState(page, (t) => t.editor.message.startsWith("Saved"), "the board saved");
  check(s.editor.message.includes("par 2"), `saved with its par: ${s.editor.message}`);
  await waitForSaved(page);
  check(s.stars === 0, "the catalogue's save game never heard of the board");

  // The largest board: from its link, kept, and opened in the editor from My levels. (A
  // change of the fragment alone would not load the page again.)
  await page.goto("about:blank");
  await page.goto(`${server.url}#level=${TWELVE_CODE}`);
  await waitForGame(page);
  await waitForState(page, (t) => t.level === "twelve" && !t.covered, "the 12 x 12 board from its link");
  await tapNamed(page, "Back Button");
  await tapNamed(page, "Keep Button");
  s = await waitForState(page, (t) => (t.notice || "").includes("is kept") && !t.covered,
    "the 12 x 12 board kept");
  const edit = s.buttons.filter((b) => b.name === "Edit Button" && b.reachable);
  check(edit.length === 2, `two levels of the player's own, each to edit (${edit.length})`);
  const rows = s.buttons.filter((b) => b.name === "Edit Button" && b.reachable);
  // The rows go by title: "My Level", then "Twelve Squares".
  const opened = Date.now();
  await tapCanvas(page, s, centre(rows[1]));
  s = await waitForState(page, (t) => t.editor && t.editor.columns === 12 && /^Par 4 /.test(t.editor.verdict),
    "the verdict of the 12 x 12 board");
  measure(`the editor's verdict of a 12 x 12 board with four blocks and six gadgets: ` +
    `"${s.editor.verdict}" within ${Date.now() - opened} ms of the tap on Edit (phone)`);
  await closePage(context, page);
}

// The service worker has taken the page over: the site is in its cache.
async function waitForOffline(page) {
  await page.evaluate(() => navigator.serviceWorker.ready.then(() => true));
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30000 });
  return page.evaluate(() => caches.keys());
}

// Installable: chromium reads the manifest without an error, finds nothing wanting for an
// install, and the icons are the game's own pictures at their sizes. The Install button in
// Settings shows while the browser offers an install and takes the offer up.
async function caseApp(browser) {
  // A profile of its own on disk: chromium installs nothing from an incognito window.
  const profile = fs.mkdtempSync(path.join(require("os").tmpdir(), "glissade-profile-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: args.chromium,
    headless: true,
    args: ["--no-sandbox", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"],
    ...PHONE,
  });
  const page = await newPage(context);
  await page.goto(server.url);
  await waitForGame(page);
  await waitForOffline(page);
  const cdp = await context.newCDPSession(page);
  const manifest = await cdp.send("Page.getAppManifest");
  check(manifest.url.endsWith("/manifest.webmanifest"), `the page links its manifest (${manifest.url})`);
  check(manifest.errors.length === 0, `the manifest has no errors: ${JSON.stringify(manifest.errors)}`);
  const parsed = JSON.parse(manifest.data);
  check(parsed.display === "standalone" && parsed.start_url && parsed.name && parsed.short_name,
    `the manifest names the app and opens it standalone: ${manifest.data}`);
  const installability = await cdp.send("Page.getInstallabilityErrors");
  check(installability.installabilityErrors.length === 0,
    `the page is installable: ${JSON.stringify(installability.installabilityErrors)}`);
  measure(`manifest: no errors, installable; ${parsed.icons.length} icons`);
  for (const icon of parsed.icons) {
    const size = await page.evaluate(async (src) => {
      const image = new Image();
      image.src = src;
      await image.decode();
      return [image.naturalWidth, image.naturalHeight];
    }, icon.src);
    check(`${size[0]}x${size[1]}` === icon.sizes, `${icon.src} is ${icon.sizes}, not ${size}`);
  }
  check(parsed.icons.some((i) => i.purpose === "maskable"), "a maskable icon");
  const touchIcon = await page.evaluate(() => document.querySelector("link[rel=apple-touch-icon]").href);
  const touch = await page.evaluate((url) => fetch(url).then((r) => r.ok), touchIcon);
  check(touch, "the touch icon is served");
  await cdp.detach();

  // Chromium offers the install (beforeinstallprompt): Settings shows the Install button,
  // and a tap hands the player the browser's question (recorded here in its stead).
  const install = (t) => t.buttons.find((b) => b.name === "Install Button");
  await page.waitForFunction(() => !!Module.glissadePage.installPrompt, null, { timeout: 30000 });
  await page.evaluate(() => {
    window.promptsShown = 0;
    Module.glissadePage.installPrompt.prompt = () => { window.promptsShown++; return Promise.resolve(); };
  });
  let s = await tapButton(page, "Settings Button", (t) => install(t) && install(t).reachable,
    "the settings screen with the Install button");
  check(install(s).text === "Install as an app", `the Install button's caption: ${install(s).text}`);
  await page.waitForTimeout(300);
  await page.screenshot({ path: path.join(args.out, "web-settings-install.png") });
  await tapCanvas(page, s, centre(install(s)));
  await waitForState(page, (t) => !install(t), "the Install button gone once the offer is taken");
  check(await page.evaluate(() => window.promptsShown) === 1, "the browser's install question was shown once");
  await closePage(context, page);
  fs.rmSync(profile, { recursive: true, force: true });

  // The installed app's window: phone size, nothing of a browser around it. (A private
  // window, which is offered no install: Settings has no Install button.)
  const app = await openGame(browser, PHONE);
  await app.page.waitForTimeout(300);
  await tapButton(app.page, "Settings Button", (t) => t.buttons.some((b) => b.name === "Vibration Button"),
    "the settings screen without an offer");
  await app.page.waitForTimeout(500);
  check(!install(await state(app.page)), "no Install button while the browser offers no install");
  await app.page.goBack();
  await waitForState(app.page, (t) => t.level === "" && levelTiles(t).length > 0, "the home screen");
  await app.page.waitForTimeout(1500);
  await app.page.screenshot({ path: path.join(args.out, "web-app-standalone.png") });
  await closePage(app.context, app.page);
}

// Waits for `count` posts in the log server's file; gives them.
async function postsArrive(page, count, what) {
  const until = Date.now() + 15000;
  while (Date.now() < until && postsOf(server.postsFile).length < count)
    await page.waitForTimeout(100);
  const posts = postsOf(server.postsFile);
  check(posts.length === count, `${count} posts ${what}, not ${posts.length}:\n${posts.join("\n--\n")}\n${consoleOf(page)}`);
  return posts;
}

// Offline: the page loaded once, the network taken away, the game starts again from the
// service worker's cache and a level is played; its statistics wait, and go once when the
// network is back, in the form the log server always had.
async function caseOffline(browser) {
  const { context, page } = await openGame(browser, PHONE);
  const cached = await waitForOffline(page);
  check(cached.length === 1 && cached[0].startsWith("glissade-"), `one cache, the build's: ${cached}`);
  await postsArrive(page, 1, "online at the start (the home screen's)");

  // The network away: the browser told so, and the server gone as well (chromium's offline
  // emulation does not reach a service worker's own fetches).
  await context.setOffline(true);
  const port = new URL(server.url).port;
  await server.stop();
  await page.reload();
  await waitForGame(page);
  const offline = await page.evaluate(() => fetch("no-such-file-but-the-server-would-say", { cache: "no-store" }).then(() => "reached", () => "offline"));
  check(offline === "offline", "the network is away");
  await page.waitForTimeout(300);
  const s = await openFirstLevel(page);
  await page.waitForTimeout(1500);
  await solveWithHints(page);
  await waitForState(page, (t) => t.complete && t.stars === 1, "the level solved offline");
  await page.waitForFunction(() => Module.glissadePosts && Module.glissadePosts.pending().length >= 2, null, { timeout: 10000 });
  check(postsOf(server.postsFile).length === 1, "nothing reaches the server while offline");
  const waiting = await page.evaluate(() => Module.glissadePosts.pending().length);
  measure(`offline: ${waiting} statistics posts kept for the network`);

  server = await startServer(server.root, port, true);
  await context.setOffline(false);
  // What the browser says when the network comes back (chromium's emulation says nothing).
  await page.evaluate(() => window.dispatchEvent(new Event("online")));
  const posts = await postsArrive(page, 1 + waiting, "once the network is back");
  check(posts.filter((p) => p.includes(s.level)).length === 1, `the solved level's post arrives once:\n${posts.join("\n--\n")}`);
  await page.waitForFunction(() => Module.glissadePosts.pending().length === 0, null, { timeout: 10000 });
  // A reload sends nothing again (its own home screen post aside).
  await waitForSaved(page);
  await page.reload();
  await waitForGame(page);
  const after = await postsArrive(page, 2 + waiting, "after a reload: its home screen's alone");
  check(after.slice(0, 1 + waiting).join("\n") === posts.join("\n"), "the posts before the reload are as they were");
  await closePage(context, page);
}

// A new build on the server: the running page says once that an update is ready, the next
// start runs the new build, and nothing of the old build's cache is left.
async function caseUpdate(browser) {
  const root = fs.mkdtempSync(path.join(require("os").tmpdir(), "glissade-site-"));
  try {
    fs.cpSync(args.site, root, { recursive: true });
    await server.stop();
    server = await startServer(root);
    const { context, page } = await openGame(browser, PHONE);
    const first = await waitForOffline(page);
    check(first.length === 1, `one cache after the first visit: ${first}`);

    // The second build: another page, its worker named after it. (Headless chromium looks
    // for it a minute after the start, whatever the page asks.)
    const index = path.join(root, "index.html");
    fs.writeFileSync(index, fs.readFileSync(index, "utf8").replace("<head>", '<head>\n<meta name="glissade-test-build" content="second">'));
    childProcess.execFileSync(args.cmake, [`-DSITE=${root}`, `-DTEMPLATE=${args["worker-template"]}`, "-P", args.worker]);
    await page.reload();
    await waitForGame(page);
    check(await page.evaluate(() => !document.querySelector("meta[name=glissade-test-build]")),
      "the running start is still the first build's");
    await page.waitForFunction(() => document.getElementById("notice").className === "shown" &&
      /update/i.test(document.getElementById("notice").textContent), null, { timeout: 100000 })
      .catch((error) => { throw new Error(`no update notice: ${error}\n${consoleOf(page)}`); });
    const notices = page.consoleLines.filter((line) => line.includes("notice: "));
    check(notices.length === 1, `the update is said once: ${notices}`);

    await page.reload();
    await waitForGame(page);
    check(await page.evaluate(() => !!document.querySelector("meta[name=glissade-test-build]")),
      "the next start runs the second build");
    const caches = await page.evaluate(() => caches.keys());
    check(caches.length === 1 && caches[0] !== first[0], `only the second build's cache is left: ${caches} (the first: ${first})`);
    const kept = await page.evaluate((name) => caches.open(name).then((c) => c.match("index.html")).then((r) => r.text()), caches[0]);
    check(kept.includes("glissade-test-build"), "the cache holds the second build's page");
    await page.waitForTimeout(1000);
    const after = page.consoleLines.filter((line) => line.includes("notice: "));
    check(after.length === notices.length, "the second build says nothing of an update");
    await closePage(context, page);
  } finally {
    fs.rmSync(root, { recursive: true, force: true });
  }
}

// Hidden (another app in front): the page saves, draws nothing and its sound pauses; shown
// again, the level goes on where it was.
async function caseHidden(browser) {
  const { context, page } = await openGame(browser, PHONE);
  await page.waitForTimeout(300);
  await openFirstLevel(page);
  await page.waitForTimeout(1500);
  const s = await state(page);
  const from = await toPage(page, s, s.blocks[0].x, s.blocks[0].y);
  await touchDrag(page, from, { x: from.x + 200, y: from.y });
  // Settled: a solving move's dialog comes a moment after the completion, hidden or not.
  const before = await waitForState(page, (t) => t.moves > 0 && (t.complete ? t.dialog : !t.busy),
    "a move made, and its dialog up if it solved the level");
  const saves = await page.evaluate(() => Module.glissadeStore.saves);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === "running", null, { timeout: 10000 })
    .catch(async () => { throw new Error(`the sound does not run before hiding (${await page.evaluate(() => Module.SDL2.audioContext.state)})`); });

  // Headless chromium keeps every tab visible: the page is told, as a phone would tell it.
  const showPage = (visible) => page.evaluate((shown) => {
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => shown ? "visible" : "hidden" });
    Object.defineProperty(document, "hidden", { configurable: true, get: () => !shown });
    document.dispatchEvent(new Event("visibilitychange"));
  }, visible);
  await showPage(false);
  await page.waitForFunction((n) => Module.glissadeStore.saves > n && Module.glissadeStore.idle(), saves, { timeout: 10000 })
    .catch((error) => { throw new Error(`no save on hiding: ${error}\n${consoleOf(page)}`); });
  const hiddenFrames = await page.evaluate(() => Module.glissadePage.frames);
  await page.waitForTimeout(800);
  const stillFrames = await page.evaluate(() => Module.glissadePage.frames);
  check(stillFrames === hiddenFrames, `no frame is drawn while hidden (${stillFrames - hiddenFrames})`);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === "suspended", null, { timeout: 10000 })
    .catch(async () => { throw new Error(`the sound is not paused while hidden (${await page.evaluate(() => Module.SDL2.audioContext.state)})`); });

  await showPage(true);
  await nextFrame(page);
  const after = await state(page);
  check(after.level === before.level && after.moves === before.moves && after.dialog === before.dialog,
    `the level goes on where it was (${after.moves} moves)`);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === "running", null, { timeout: 5000 });
  await closePage(context, page);
}

// Vibration: a block's stop buzzes the phone (navigator.vibrate, stubbed to record), the
// setting turns it off and is kept; a system asking for less motion starts with it off.
async function caseVibration(browser) {
  const stub = () => {
    window.buzzes = [];
    Object.defineProperty(navigator, "vibrate", { configurable: true, value: (pattern) => { window.buzzes.push(pattern); return true; } });
  };
  const flick = async (page) => {
    const s = await waitForState(page, (t) => t.blocks.length > 0 && !t.busy && !t.covered, "a level to play");
    const from = await toPage(page, s, s.blocks[0].x, s.blocks[0].y);
    await touchDrag(page, from, { x: from.x + 200, y: from.y });
    await waitForState(page, (t) => t.moves > s.moves && (t.complete || !t.busy), "the flick's end");
    await page.waitForTimeout(300);
  };
  {
    const context = await browser.newContext(PHONE);
    await context.addInitScript(stub);
    const page = await newPage(context);
    await page.goto(server.url);
    await waitForGame(page);
    await page.waitForTimeout(300);
    await openFirstLevel(page);
    await page.waitForTimeout(1500);
    await flick(page);
    const buzzes = await page.evaluate(() => window.buzzes);
    check(buzzes.length >= 1 && buzzes.every((b) => b > 0 && b <= 20), `a short buzz for each stop: ${buzzes}`);
    measure(`vibration: ${buzzes.length} buzzes of ${buzzes[0]} ms for the blocks' stops`);
    // Off in Settings (kept over a reload): no buzz.
    await page.goBack();
    await waitForState(page, (t) => t.level === "", "the home screen");
    await tapButton(page, "Settings Button", (t) => t.buttons.some((b) => b.text === "Vibration: On"), "the settings, vibration on");
    await tapButton(page, "Vibration Button", (t) => t.buttons.some((b) => b.text === "Vibration: Off"), "vibration off");
    await waitForSaved(page);
    await page.reload();
    await waitForGame(page);
    const kept = await page.evaluate(() =>
      Module.FS.readFile(Module.glissadeStore.folder + "/preferences.toml", { encoding: "utf8" }));
    check(/vibration = false/.test(kept), `preferences.toml says vibration is off:\n${kept}`);
    await page.waitForTimeout(300);
    await openFirstLevel(page);
    await page.waitForTimeout(1500);
    await flick(page);
    check((await page.evaluate(() => window.buzzes)).length === 0, "no buzz with vibration off");
    await closePage(context, page);
  }
  {
    const context = await browser.newContext({ ...PHONE, reducedMotion: "reduce" });
    await context.addInitScript(stub);
    const page = await newPage(context);
    await page.goto(server.url);
    await waitForGame(page);
    await page.waitForTimeout(300);
    await openFirstLevel(page);
    await page.waitForTimeout(1500);
    await flick(page);
    check((await page.evaluate(() => window.buzzes)).length === 0, "no buzz by default where the system asks for less motion");
    await page.goBack();
    await waitForState(page, (t) => t.level === "", "the home screen");
    await tapButton(page, "Settings Button", (t) => t.buttons.some((b) => b.text === "Vibration: Off"), "the settings, vibration off by default");
    await closePage(context, page);
  }
}

// A phone with a notch and a home bar (emulated insets): every button stays clear of them,
// upright and turned; the page does nothing of a phone's own (no selection, no long-press
// menu, no pull-to-refresh, no double-tap zoom).
async function caseNotch(browser) {
  const { context, page } = await openGame(browser, PHONE);
  const cdp = await context.newCDPSession(page);
  const insets = { top: 47, bottom: 34, left: 0, right: 0 };
  await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets });
  await page.waitForFunction(() => getComputedStyle(document.getElementById("safe-area")).paddingTop === "47px",
    null, { timeout: 10000 });
  // The page's own behaviour on a touch screen.
  const feel = await page.evaluate(() => {
    const style = (el) => getComputedStyle(el);
    const canvas = Module.canvas;
    const menu = new MouseEvent("contextmenu", { bubbles: true, cancelable: true });
    canvas.dispatchEvent(menu);
    return {
      select: style(document.body).userSelect,
      touch: style(canvas).touchAction,
      overscroll: style(document.documentElement).overscrollBehaviorY,
      viewport: document.querySelector("meta[name=viewport]").content,
      menuStopped: menu.defaultPrevented,
    };
  });
  check(feel.select === "none", `no text selection (${feel.select})`);
  check(feel.touch === "none", `the canvas takes every touch: no double-tap zoom or panning (${feel.touch})`);
  check(feel.overscroll === "none", `no pull-to-refresh (${feel.overscroll})`);
  check(/user-scalable=no/.test(feel.viewport) && /viewport-fit=cover/.test(feel.viewport), `no zoom, edge to edge: ${feel.viewport}`);
  check(feel.menuStopped, "no long-press menu on the canvas");

  const clear = (t, where) => {
    const problems = [];
    const top = insets.top * 3;
    const bottom = t.screen[1] - insets.bottom * 3;
    // The level tiles scroll: those at the foot may run under the home bar.
    const tiles = new Set(catalogueLevels());
    for (const b of t.buttons.filter((b) => b.reachable && !tiles.has(b.name)))
      if (b.y < top - 1 || b.y + b.height > bottom + 1)
        problems.push(`${where}: ${b.name} under the notch or the home bar (${Math.round(b.y)} to ${Math.round(b.y + b.height)})`);
    return problems;
  };
  await page.reload();
  await waitForGame(page);
  await page.waitForTimeout(1500);
  await expectLayout(page, clear, "home, upright, notched");
  await page.screenshot({ path: path.join(args.out, "web-notch-home.png") });
  await openFirstLevel(page);
  await page.waitForTimeout(1500);
  await expectLayout(page, clear, "the first level, upright, notched");
  await expectLayout(page, levelProblems, "the first level, upright, notched");
  await page.screenshot({ path: path.join(args.out, "web-notch-level.png") });
  // Turned: the notch at the side.
  await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: { top: 0, bottom: 21, left: 47, right: 47 } });
  await turnPhone(page, TURNED);
  await page.waitForTimeout(800);
  await expectLayout(page, levelProblems, "the first level, turned, notched");
  const turned = await state(page);
  const b = turned.board;
  check(Math.abs(b.x + b.width / 2 - turned.screen[0] / 2) < turned.screen[0] * 0.2, "the board stays near the middle turned");
  await page.screenshot({ path: path.join(args.out, "web-landscape.png") });
  await cdp.detach();
  await closePage(context, page);
}

const cases = {
  "home": caseHome,
  "first-level": caseFirstLevel,
  "damaged-store": caseDamagedStore,
  "back": caseBack,
  "turns": caseTurns,
  "no-statistics": caseNoStatistics,
  "screenshots": caseScreenshots,
  "level-link": caseLevelLink,
  "editor": caseEditor,
  "daily": caseDaily,
  "app": caseApp,
  "offline": caseOffline,
  "update": caseUpdate,
  "hidden": caseHidden,
  "vibration": caseVibration,
  "notch": caseNotch,
};

let server;
(async () => {
  const run = cases[args.case];
  if (!run) throw new Error(`no case ${args.case}; the cases: ${Object.keys(cases).join(", ")}`);
  fs.mkdirSync(args.out, { recursive: true });
  fs.rmSync(path.join(args.out, "console.txt"), { force: true });
  server = await startServer();
  const browser = await launchBrowser();
  try {
    await run(browser);
  } finally {
    await browser.close();
    server.stop();
    if (measurements.length)
      fs.writeFileSync(path.join(args.out, "measurements.txt"), measurements.join("\n") + "\n");
  }
  console.log(`web ${args.case}: passed`);
})().catch((error) => {
  console.error(`web ${args.case}: ${error.stack || error}`);
  if (server) server.stop();
  process.exit(1);
});
