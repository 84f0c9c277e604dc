// The web page's figures on this machine, in the system Chromium with
// software WebGL2: the compressed download, the first scene after a cached
// reload, and the frame rate at 390 x 844 during a real run with a crowd of
// fifty or more (the bot's own run of level 7, recorded in the page and
// played back there at its own speed).
//   node bench/web/page.mjs [SITE]   (after scripts/web; needs tests/web's npm install)
//   BR_QUERY=...  more page options for the played-back run (e.g. "stats")
//   BR_SHOTS=DIR  screenshots of the run
//   BR_SKIP_START=1  only the run's figures
import {readFileSync} from "node:fs";
import {gzipSync} from "node:zlib";
import path from "node:path";
import {fileURLToPath} from "node:url";
import {chromium} from "../../tests/web/node_modules/playwright-core/index.mjs";
import {serveSite} from "../../tests/web/serve.js";

const here = path.dirname(fileURLToPath(import.meta.url));
const site = process.argv[2] || path.join(here, "../../build-web/site");
const clock = "2026-12-23T09:30:00";

let total = 0;
for (const f of ["bannerroad.js", "bannerroad.wasm", "bannerroad.data"]) {
  const bytes = readFileSync(path.join(site, f));
  const packed = gzipSync(bytes, {level: 9}).length;
  total += packed;
  console.log(`${f}: ${(bytes.length / 1e6).toFixed(2)} MB, ${(packed / 1e6).toFixed(2)} MB gzip -9`);
}
console.log(`download: ${(total / 1e6).toFixed(2)} MB compressed (target 2.5)`);

const extra = {};
const server = await serveSite(site, 0, extra);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--no-first-run"],
});
const context = await browser.newContext({viewport: {width: 390, height: 844}, deviceScaleFactor: 1, hasTouch: true, isMobile: true});
const page = await context.newPage();
page.on("pageerror", (e) => console.log(`page error: ${e}`));
const ready = () => page.waitForFunction(() => window.bannerroad && (window.bannerroad.ready || window.bannerroad.errors.length),
                                          null, {timeout: 120000});

const data = `bench${process.pid}`;
const skipStart = Boolean(process.env.BR_SKIP_START);

if (!skipStart) {
  await page.goto(`${base}?clock=${clock}&seed=3&data=${data}-start&nofullscreen`);
  await ready();
  const cold = await page.evaluate(() => window.bannerroad.firstSceneMs);
  const times = [], playable = [];
  // The main screen: the start scene has loaded the game's and shows its panel.
  const mainShown = async () => {
    await page.waitForFunction(() => {
      const s = window.bannerroad.snapshot("wait");
      return s.panels.includes("PanelMain") || s.panels.includes("PanelDaily");
    }, null, {timeout: 60000, polling: 50});
    return page.evaluate(() => performance.now());
  };
  for (let i = 0; i < 3; ++i) {
    await page.reload();
    await ready();
    times.push(await page.evaluate(() => window.bannerroad.firstSceneMs));
    playable.push(await mainShown());
  }
  const fromWorker = await page.evaluate(() => Boolean(navigator.serviceWorker && navigator.serviceWorker.controller));
  console.log(`first scene: ${cold.toFixed(0)} ms on the first visit, ${times.map((t) => t.toFixed(0)).join(", ")} ms after cached reloads` +
              ` (target 3000; served by the service worker: ${fromWorker}); the main screen after ` +
              `${playable.map((t) => t.toFixed(0)).join(", ")} ms`);
  // The main screen (or the daily panel over it) as it waits for a finger.
  await page.waitForTimeout(1000);
  const a = await page.evaluate(() => ({frames: window.bannerroad.frames, at: performance.now()}));
  await page.waitForTimeout(3000);
  const b = await page.evaluate(() => ({frames: window.bannerroad.frames, at: performance.now(), ms: window.bannerroad.frameMs}));
  const fps = (b.frames - a.frames) * 1000 / (b.at - a.at);
  console.log(`the main screen: ${fps.toFixed(1)} fps (${(1000 / fps).toFixed(1)} ms a frame, of it ${b.ms.toFixed(1)} ms the game's own)`);
}

// The bot plays six levels into a save of its own, then level 7 (where its
// crowd grows past fifty) with a recording, both headless in the page.
const autoplay = async (levels, more) => {
  await page.goto(`${base}?autoplay=${levels}&seed=3&clock=${clock}&data=${data}&nosw${more}`);
  await page.waitForFunction(() => window.bannerroad && (window.bannerroad.report || window.bannerroad.errors.length),
                             null, {timeout: 300000, polling: 500});
  const r = await page.evaluate(() => ({report: window.bannerroad.report, recording: window.bannerroad.recording}));
  if (!r.report || r.report.result !== "ok") throw new Error(`the bot's run failed: ${JSON.stringify(r.report && r.report.error)}`);
  return r;
};
await autoplay(6, "");
const {report, recording} = await autoplay(1, "&record");
const played = report.snapshots[report.snapshots.length - 1];
extra["/bench-run.json"] = recording;

// The recording played in the page as a player saw it: the frames the
// browser drew, counted over stretches of a quarter second.
const query = process.env.BR_QUERY ? `&${process.env.BR_QUERY}` : "";
await page.goto(`${base}?replay=bench-run.json&nofullscreen&nosw${query}`);
await ready();
const samples = [];
let shot = false;
for (let t = 0; t < 600; ++t) {
  await page.waitForTimeout(250);
  const s = await page.evaluate(() => {
    const b = window.bannerroad, snap = b.snapshot("s");
    return {crowd: snap.crowd, panels: snap.panels, frames: b.frames, ms: b.frameMs, at: performance.now(), ended: b.replayEnded};
  });
  samples.push(s);
  if (process.env.BR_SHOTS && !shot && s.crowd >= 50) {
    shot = true;
    await page.screenshot({path: path.join(process.env.BR_SHOTS, "bench-run.png")});
  }
  if (s.ended || s.panels.includes("PanelWin") || s.panels.includes("PanelLose")) break;
}
const errors = await page.evaluate(() => window.bannerroad.errors);
await browser.close();
server.close();
if (errors.length) throw new Error(`the page failed: ${errors.join("; ")}`);

// Frames a second and the game's own time over the stretches that match.
const over = (keep) => {
  let frames = 0, ms = 0, game = 0, n = 0;
  for (let i = 1; i < samples.length; ++i) {
    if (!keep(samples[i - 1]) || !keep(samples[i])) continue;
    frames += samples[i].frames - samples[i - 1].frames;
    ms += samples[i].at - samples[i - 1].at;
    game += samples[i].ms;
    ++n;
  }
  return {fps: frames * 1000 / Math.max(1, ms), frameMs: ms / Math.max(1, frames), game: game / Math.max(1, n), seconds: ms / 1000};
};
const most = Math.max(...samples.map((s) => s.crowd));
const big = over((s) => s.crowd >= 50 && !s.panels.includes("PanelMain"));
const line = (what, r) => `${what}: ${r.fps.toFixed(1)} fps (${r.frameMs.toFixed(1)} ms a frame, of it ${r.game.toFixed(1)} ms the game's own;` +
                          ` over ${r.seconds.toFixed(1)} s)`;
console.log(`level ${played.level}, the bot's run recorded in the page (${played.outcome}, ${played.crowdAtCastle} at the castle);` +
            ` largest crowd played back: ${most}`);
console.log(line("the run with a crowd of 50 or more", big) + "; target 60 fps");
