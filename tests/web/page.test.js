// The game's page in the system's Chromium with software WebGL2: the same
// report as the native game for the same seed and clock, a save that
// survives a reload, a finger that starts the run and taps a panel's
// buttons, and not one console error along the way.
//   BR_SITE    the site folder (default ../../build-web/site)
//   BR_NATIVE  the native program, for the report comparison (default ../../build/app/bannerroad)
//   CHROMIUM   the browser (default: chromium on PATH)
import {test, before, after} from "node:test";
import assert from "node:assert/strict";
import {execFileSync} from "node:child_process";
import {mkdtempSync, readFileSync, existsSync, rmSync} from "node:fs";
import {tmpdir} from "node:os";
import path from "node:path";
import {fileURLToPath} from "node:url";
import {chromium} from "playwright-core";
import {serveSite} from "./serve.js";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const site = process.env.BR_SITE || path.join(root, "build-web/site");
const native = process.env.BR_NATIVE || path.join(root, "build/app/bannerroad");
const seed = "3";
const clock = "2026-12-23T09:30:00";
const levels = 3;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    for (const name of ["chromium", "chromium-browser"]) {
      const p = path.join(dir, name);
      if (existsSync(p)) return p;
    }
  }
  throw new Error("no chromium on PATH (set CHROMIUM)");
}

let server, browser, base;
const consoleErrors = [];
let run = 0;

before(async () => {
  assert.ok(existsSync(path.join(site, "index.html")), `no site at ${site} (run scripts/web)`);
  server = await serveSite(site);
  base = `http://127.0.0.1:${server.address().port}/`;
  browser = await chromium.launch({
    executablePath: findChromium(),
    args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--no-first-run", "--disable-quic"],
  });
});

after(async () => {
  await browser?.close();
  server?.close();
});

// A phone-sized page with touch; every console error and uncaught
// exception is kept for the last test.
async function phonePage(context) {
  const page = await context.newPage();
  page.on("console", (m) => { if (m.type() === "error") consoleErrors.push(m.text()); });
  page.on("pageerror", (e) => consoleErrors.push(String(e)));
  return page;
}
const phone = () => browser.newContext({viewport: {width: 390, height: 844}, deviceScaleFactor: 1, hasTouch: true, isMobile: true});
const fresh = (what) => `${what}-${process.pid}-${++run}`;

async function started(page) {
  await page.waitForFunction(() => window.bannerroad && (window.bannerroad.ready || window.bannerroad.errors.length),
                             null, {timeout: 60000});
  const errors = await page.evaluate(() => window.bannerroad.errors);
  assert.deepEqual(errors, [], "the page started without an error");
}

test("autoplay in the page gives the native report for the same seed and clock", {timeout: 300000}, async (t) => {
  if (!existsSync(native)) return t.skip(`no native program at ${native}`);
  const dir = mkdtempSync(path.join(tmpdir(), "br-native-"));
  const reportFile = path.join(dir, "report.json");
  execFileSync(native, ["--headless", "--autoplay", "--levels", String(levels), "--seed", seed, "--clock", clock,
                        "--data-dir", path.join(dir, "data"), "--report", reportFile], {stdio: "inherit"});
  const expected = JSON.parse(readFileSync(reportFile, "utf8"));
  rmSync(dir, {recursive: true, force: true});

  const context = await phone();
  const page = await phonePage(context);
  await page.goto(`${base}?autoplay=${levels}&seed=${seed}&clock=${clock}&data=${fresh("autoplay")}`);
  await page.waitForFunction(() => window.bannerroad && (window.bannerroad.report || window.bannerroad.errors.length),
                             null, {timeout: 280000, polling: 500});
  const report = await page.evaluate(() => window.bannerroad.report);
  await context.close();
  assert.equal(report.result, "ok");
  assert.equal(report.snapshots.length, levels);
  assert.deepEqual(report, expected);
});

test("a finger taps the daily panel's claim, and the coins survive a reload", {timeout: 120000}, async () => {
  const context = await phone();
  const page = await phonePage(context);
  const url = `${base}?clock=${clock}&seed=${seed}&data=${fresh("reload")}&nofullscreen`;
  await page.goto(url);
  await started(page);
  const claim = "Canvas/PanelDaily/Frame/Buttons/BtnClaim";
  await page.waitForFunction((p) => window.bannerroad.where(p) !== null, claim, {timeout: 20000});
  const before = await page.evaluate(() => window.bannerroad.snapshot("before"));
  assert.deepEqual(before.panels, ["PanelDaily"]);
  assert.equal(before.store.cointPlayer, undefined, "a fresh save has no coins yet");

  const at = await page.evaluate((p) => window.bannerroad.where(p), claim);
  const synced = await page.evaluate(() => window.bannerroad.synced);
  await page.touchscreen.tap(at.x, at.y);
  await page.waitForFunction(() => window.bannerroad.snapshot("tapped").store.cointPlayer !== undefined, null,
                             {timeout: 20000});
  const coins = (await page.evaluate(() => window.bannerroad.snapshot("after"))).store.cointPlayer;
  assert.ok(coins.value > 0, "the claim paid coins");

  // The game writes what it saved through to IndexedDB by itself, and it
  // comes back after a reload.
  // (A sync already under way at the tap holds the save as it was then: the
  // one after it, which the commit asked for, must finish too.)
  await page.waitForFunction((n) => window.bannerroad.synced > n && !window.bannerroad.syncing, synced, {timeout: 20000});
  await page.reload();
  await started(page);
  const reloaded = await page.evaluate(() => window.bannerroad.snapshot("reloaded"));
  assert.deepEqual(reloaded.store.cointPlayer, coins);
  assert.ok(!reloaded.panels.includes("PanelDaily"), "the claimed reward is not offered again");
  await context.close();
});

test("holding a finger on the road starts the run", {timeout: 120000}, async () => {
  const context = await phone();
  const page = await phonePage(context);
  await page.goto(`${base}?clock=${clock}&seed=${seed}&data=${fresh("touch")}&nofullscreen`);
  await started(page);
  // Past the daily reward: its close, as a script would.
  await page.waitForFunction(() => window.bannerroad.where("Canvas/PanelDaily/Frame/BtnClose") !== null, null,
                             {timeout: 20000});
  await page.evaluate(() => window.bannerroad.click("Canvas/PanelDaily/Frame/BtnClose"));
  await page.waitForFunction(() => window.bannerroad.snapshot("x").panels.includes("PanelMain"), null, {timeout: 20000});

  const cdp = await context.newCDPSession(page);
  const finger = (type, x, y) => cdp.send("Input.dispatchTouchEvent",
    {type, touchPoints: type === "touchEnd" ? [] : [{x, y, id: 1}]});
  await finger("touchStart", 195, 600);
  for (let i = 0; i < 20; ++i) {
    await page.waitForTimeout(50);
    await finger("touchMove", 195 + i, 600);
  }
  await page.waitForFunction(() => !window.bannerroad.snapshot("run").panels.includes("PanelMain"), null,
                             {timeout: 20000});
  const during = await page.evaluate(() => window.bannerroad.snapshot("during"));
  await finger("touchEnd", 215, 600);
  assert.ok(during.crowd >= 1, `the run goes on with a crowd (${JSON.stringify(during.panels)})`);
  await context.close();
});

test("after the first visit the game starts with the network gone", {timeout: 120000}, async () => {
  const context = await phone();
  const page = await phonePage(context);
  const url = `${base}?clock=${clock}&data=${fresh("offline")}&nofullscreen`;
  await page.goto(url);
  await started(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await context.setOffline(true);
  await page.reload();
  await started(page);
  const s = await page.evaluate(() => window.bannerroad.snapshot("offline"));
  assert.equal(s.scene.length > 0, true);
  await context.close();
});

// The page as the browser would show it or hide it (headless Chromium never
// hides a page by itself): the state the page reads, then the event.
const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, "hidden", {configurable: true, get: () => h});
  Object.defineProperty(document, "visibilityState", {configurable: true, get: () => (h ? "hidden" : "visible")});
  document.dispatchEvent(new Event("visibilitychange"));
}, hidden);

test("the game stands still while the page is hidden, and goes on when it shows again", {timeout: 120000}, async () => {
  const context = await phone();
  const page = await phonePage(context);
  await page.goto(`${base}?clock=${clock}&seed=${seed}&data=${fresh("hidden")}&nofullscreen`);
  await started(page);
  const time = () => page.evaluate(() => window.bannerroad.snapshot("t").time);
  const frames = () => page.evaluate(() => window.bannerroad.frames);
  await page.waitForTimeout(500);
  const shown = await time();
  await page.waitForTimeout(1000);
  assert.ok(await time() > shown + 0.5, "the game's time runs while the page shows");

  await setHidden(page, true);
  await page.waitForTimeout(200);
  const hiddenAt = await time(), framesAt = await frames();
  await page.waitForTimeout(1500);
  assert.equal(await time(), hiddenAt, "no game time passes while the page is hidden");
  assert.equal(await frames(), framesAt, "nothing is drawn while the page is hidden");

  await setHidden(page, false);
  await page.waitForTimeout(1000);
  const back = await time();
  assert.ok(back > hiddenAt + 0.5, `the game goes on when the page shows again (${hiddenAt} -> ${back})`);
  assert.ok(back < hiddenAt + 1.5, `the hidden time is not made up afterwards (${hiddenAt} -> ${back})`);
  await context.close();
});

test("full screen is asked for on a phone's first tap, never for a mouse", {timeout: 120000}, async () => {
  const cases = [
    {what: "a finger on a phone", context: phone, tap: (page) => page.touchscreen.tap(195, 20), calls: 1},
    {what: "a mouse on a desktop", context: () => browser.newContext({viewport: {width: 1280, height: 800}}),
     tap: (page) => page.mouse.click(20, 400), calls: 0},
  ];
  for (const c of cases) {
    const context = await c.context();
    // The browser's full screen, stubbed: the test counts the requests.
    await context.addInitScript(() => {
      window.fullscreenRequests = 0;
      Element.prototype.requestFullscreen = function () {
        window.fullscreenRequests += 1;
        return Promise.resolve();
      };
    });
    const page = await phonePage(context);
    await page.goto(`${base}?clock=${clock}&seed=${seed}&data=${fresh("fullscreen")}`);
    await started(page);
    // Outside the game's frame (the page's letterbox), where a tap changes nothing in the game.
    await c.tap(page);
    await c.tap(page);
    const calls = await page.evaluate(() => window.fullscreenRequests);
    assert.equal(calls, c.calls, `${c.what}: full screen asked ${calls} times`);
    await context.close();
  }
});

test("a Japanese browser's page speaks Japanese with the fonts cut for it", {timeout: 120000}, async () => {
  const context = await browser.newContext({locale: "ja-JP", viewport: {width: 390, height: 844}, hasTouch: true,
                                            isMobile: true});
  const page = await phonePage(context);
  const fontWarnings = [];
  page.on("console", (m) => { if (/fonts?:/.test(m.text())) fontWarnings.push(m.text()); });
  await page.goto(`${base}?clock=${clock}&seed=${seed}&data=${fresh("ja")}&nofullscreen`);
  await started(page);
  await page.waitForFunction(() => window.bannerroad.snapshot("s").panels.includes("PanelDaily"), null, {timeout: 20000});
  const texts = (await page.evaluate(() => window.bannerroad.snapshot("ja"))).texts.map((t) => t.text);
  await context.close();
  assert.ok(texts.some((t) => /[\u3040-\u30ff\u4e00-\u9fff]/.test(t)), `Japanese texts shown: ${texts.join(" | ")}`);
  // Without the cut fonts the page drew every kana as a box and fitted no text.
  assert.deepEqual(fontWarnings, []);
});

test("no console error on any page", () => {
  assert.deepEqual(consoleErrors, []);
});
