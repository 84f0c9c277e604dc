// The web page's figures on this machine, in the system Chromium with
// software WebGL2: the compressed download, the first scene after a cached
// reload, and the frame time at 390 x 844 during a run with a big crowd.
//   node bench/web/page.mjs [SITE]   (after scripts/web; needs tests/web's npm install)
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

const server = await serveSite(site);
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

// A save seven levels in, where the crowd grows past fifty: the page's own
// autoplay makes it.
const data = `bench${process.pid}`;
await page.goto(`${base}?autoplay=6&seed=3&clock=${clock}&data=${data}`);
await page.waitForFunction(() => window.bannerroad && window.bannerroad.report, null, {timeout: 300000});
await page.waitForTimeout(1000);

const url = `${base}?clock=${clock}&seed=3&data=${data}&nofullscreen`;
await page.goto(url);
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
const daily = await page.evaluate(() => window.bannerroad.snapshot("d").panels.includes("PanelDaily"));
if (daily) await page.evaluate(() => window.bannerroad.click("Canvas/PanelDaily/Frame/BtnClose"));

// The run: a finger held on the road, figures read while the crowd is big.
await page.waitForTimeout(1500);
const start = await page.evaluate(() => window.bannerroad.snapshot("level"));
const level = start.store.level;
if (process.env.BR_SHOTS) await page.screenshot({path: path.join(process.env.BR_SHOTS, "bench-start.png")});
console.log(`before the run: panels ${JSON.stringify(start.panels)}`);
const cdp = await context.newCDPSession(page);
const finger = (type, x) => cdp.send("Input.dispatchTouchEvent", {type, touchPoints: type === "touchEnd" ? [] : [{x, y: 600, id: 1}]});
await finger("touchStart", 195);
const samples = [];
let most = 0;
for (let t = 0; t < 400; ++t) {
  await page.waitForTimeout(100);
  await finger("touchMove", 195 + (process.env.BR_STEER ? 40 * Math.sin(t / 8) : 0));
  const s = await page.evaluate(() => ({crowd: window.bannerroad.snapshot("s").crowd, ms: window.bannerroad.frameMs,
                                        interval: window.bannerroad.frameIntervalMs}));
  most = Math.max(most, s.crowd);
  if (s.crowd > 0) samples.push(s);
  if (s.crowd < 0 && t > 50) break;
}
if (process.env.BR_SHOTS) await page.screenshot({path: path.join(process.env.BR_SHOTS, "bench-run.png")});
await finger("touchEnd", 195);
// The figures while the crowd is at least four fifths of its largest.
const big = samples.filter((s) => s.crowd >= most * 0.8);
const mean = (k) => big.reduce((a, s) => a + s[k], 0) / Math.max(1, big.length);
console.log(`run of level ${level && level.value}: largest crowd ${most}; with ${Math.ceil(most * 0.8)} or more (${big.length} samples):` +
            ` ${mean("ms").toFixed(1)} ms of the game's own time a frame, ${mean("interval").toFixed(1)} ms between frames` +
            ` (${(1000 / Math.max(1, mean("interval"))).toFixed(0)} fps; target 60)`);
await browser.close();
server.close();
