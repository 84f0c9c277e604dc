// The page around the game: checks what the browser offers, turns the
// page's options into the game's command line, keeps the saves in
// IndexedDB, and gives tests and people debugging window.bannerroad.
"use strict";
(() => {
  const canvas = document.getElementById("canvas");
  const message = document.getElementById("message");
  const notice = document.getElementById("notice");
  const say = (text) => { message.textContent = text; };
  const note = (text) => { notice.textContent = text; };

  const api = {
    ready: false,        // the first scene has started
    report: null,        // set when an autoplay or a script ends
    recording: null,     // its recording as text, with the record option
    replayEnded: false,  // a replay= recording has played to its end
    exitCode: null,
    saving: false,       // saves reach IndexedDB
    synced: 0,           // writes of the saves to IndexedDB finished
    firstSceneMs: null,  // from navigation to the first scene
    frames: 0,
    frameMs: 0,          // the game's own time per frame, averaged
    frameIntervalMs: 0,  // time between the browser's frames, averaged
    errors: [],
    snapshot(label) {
      if (!api.ready) throw new Error("the game has not started");
      return JSON.parse(Module.ccall("br_snapshot", "string", ["string"], [String(label ?? "")]));
    },
    click(path) {
      if (!api.ready) throw new Error("the game has not started");
      const why = Module.ccall("br_click", "string", ["string"], [String(path)]);
      if (why) throw new Error(`click ${path}: ${why}`);
    },
    // The centre of a UI object in CSS pixels of the page, or null.
    where(path) {
      if (!api.ready) throw new Error("the game has not started");
      const at = Module.ccall("br_where", "string", ["string"], [String(path)]);
      if (!at) return null;
      const [x, y] = at.split(",").map(Number);
      const r = canvas.getBoundingClientRect();
      return {x: r.left + x, y: r.top + y};
    },
    persist: () => persist(),
  };
  window.bannerroad = api;

  // WebGL2 first: without it there is nothing to draw with.
  if (!document.createElement("canvas").getContext("webgl2")) {
    say("Banner Road needs WebGL 2, which this browser does not offer (or has turned off). " +
        "Try a current Chrome, Edge, Firefox or Safari.");
    return;
  }

  // The page's options, each checked, become the game's command line.
  const query = new URLSearchParams(location.search);
  const args = [];
  const problems = [];
  const option = (name, pattern, use) => {
    if (!query.has(name)) return;
    const value = query.get(name);
    if (pattern.test(value)) use(value);
    else problems.push(`${name}=${value}`);
  };
  let headless = false;
  let script = null;
  let dataName = "";
  option("autoplay", /^[1-9][0-9]{0,2}$/, (v) => { headless = true; args.push("--autoplay", "--levels", v); });
  option("seed", /^[0-9]{1,19}$/, (v) => args.push("--seed", v));
  option("clock", /^[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}$/, (v) => args.push("--clock", v));
  option("data", /^[A-Za-z0-9_-]{1,40}$/, (v) => { dataName = v; });
  option("ads", /^(complete|cancel|interactive)$/, (v) => args.push("--ads", v));
  // Only this site's own scripts and recordings: a link must not make the
  // page play someone else's steps against the player's saves.
  const ownUrl = (name, v) => {
    const url = new URL(v, location.href);
    if (url.origin === location.origin) return url.href;
    problems.push(`${name}=${v} (not on this site)`);
    return null;
  };
  option("script", /^.{1,500}$/, (v) => {
    script = ownUrl("script", v);
    if (script) headless = true;
  });
  // A recording plays at its own speed in the page (its own save, in a
  // folder of its own: the player's progress is not touched).
  let replay = null;
  option("replay", /^.{1,500}$/, (v) => { replay = ownUrl("replay", v); });
  if (replay && headless) { problems.push("replay (not with autoplay or script)"); replay = null; }
  if (query.has("verbose")) args.push("--verbose");
  // How the renderer draws instances (to compare its paths).
  let draw = "";
  option("draw", /^(instanced|copies|single)$/, (v) => { draw = v; });
  if (problems.length) note(`Ignored page options: ${problems.join(", ")}`);

  const dataRoot = "/data";
  const dataDir = dataName ? `${dataRoot}/saves/${dataName}` : "";
  if (dataDir) args.push("--data-dir", dataDir);
  if (headless) args.unshift("--headless");
  if (headless) args.push("--report", "/tmp/report.json");
  if (script) args.push("--script", "/tmp/script.json");
  if (replay) args.push("--replay", "/tmp/replay.json");
  // A headless run's recording, kept for window.bannerroad.recording.
  const record = headless && query.has("record");
  if (record) args.push("--record", "/tmp/record.json");
  if (!headless) args.push("--window", `${Math.max(1, innerWidth)}x${Math.max(1, innerHeight)}`);

  // Saves: IndexedDB under the data folder, loaded before the first scene,
  // written after each change. A browser that keeps nothing (storage
  // blocked, quota full) still plays, and says so.
  let syncing = false, again = false;
  const persist = () => {
    if (!api.saving) return;
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, (err) => {
      syncing = false;
      if (err) {
        api.saving = false;
        note("Your progress can't be saved in this browser (storage is full or blocked); the game plays on without saving.");
      } else {
        api.synced += 1;
        if (again) {
          again = false;
          persist();
        }
      }
    });
  };
  // Whether a write to IndexedDB is under way or waiting for one.
  Object.defineProperty(api, "syncing", {get: () => syncing || again});
  document.addEventListener("visibilitychange", () => { if (document.hidden) persist(); });
  addEventListener("pagehide", persist);

  const fail = (text) => {
    api.errors.push(text);
    say(text);
  };

  // Phones: full screen and portrait from the first tap of a finger (a
  // browser grants it only inside a gesture); a mouse never asks.
  let firstTap = true;
  const onFirstTap = (e) => {
    if (!firstTap || (e.type === "pointerdown" && e.pointerType !== "touch")) return;
    firstTap = false;
    if (matchMedia("(pointer: coarse)").matches && document.documentElement.requestFullscreen && !query.has("nofullscreen")) {
      document.documentElement.requestFullscreen({navigationUI: "hide"})
        .then(() => screen.orientation && screen.orientation.lock && screen.orientation.lock("portrait").catch(() => {}))
        .catch(() => {});
    }
  };
  canvas.addEventListener("touchstart", onFirstTap, {passive: true});
  canvas.addEventListener("pointerdown", onFirstTap, {passive: true});
  // No scrolling, pinching or double-tap zoom of the page.
  for (const type of ["touchmove", "gesturestart", "dblclick"])
    document.addEventListener(type, (e) => e.preventDefault(), {passive: false});

  let lastFrame = 0;
  window.Module = {
    canvas,
    noInitialRun: true,
    print: (line) => console.log(line),
    printErr: (line) => console.warn(line),
    preRun: [() => {
      ENV.BANNERROAD_CONTENT = "/content";
      ENV.XDG_DATA_HOME = dataRoot;
      if (draw) ENV.BANNERROAD_DRAW = draw;
      FS.mkdir(dataRoot);
      try {
        FS.mount(IDBFS, {}, dataRoot);
      } catch (e) {
        note("Your progress can't be saved in this browser; the game plays without saving.");
        return;
      }
      addRunDependency("saves");
      FS.syncfs(true, (err) => {
        if (err) note("Your progress can't be saved in this browser (storage is blocked); the game plays without saving.");
        api.saving = !err;
        removeRunDependency("saves");
      });
    }],
    onRuntimeInitialized: () => start(),
    onAbort: (what) => fail(`The game stopped: ${what}`),
    bannerroadPersist: persist,
    bannerroadEvent: (name, detail) => {
      if (name === "started") {
        api.ready = true;
        api.firstSceneMs = performance.now();
        say("");
        canvas.focus();
      } else if (name === "report") {
        if (record && FS.analyzePath("/tmp/record.json").exists)
          api.recording = new TextDecoder().decode(FS.readFile("/tmp/record.json"));
        try {
          api.report = JSON.parse(new TextDecoder().decode(FS.readFile(detail)));
        } catch (e) {
          fail(`The run's report cannot be read: ${e.message}`);
        }
      } else if (name === "replayEnded") {
        api.replayEnded = true;
        if (detail) fail(`The replay stopped: ${detail}`);
      } else if (name === "error") {
        fail(`The game cannot start: ${detail}`);
      } else if (name === "quit") {
        persist();
        say("Thanks for playing.");
      }
    },
    bannerroadFrame: (ms) => {
      const now = performance.now();
      api.frames += 1;
      api.frameMs += (ms - api.frameMs) * 0.05;
      if (lastFrame) api.frameIntervalMs += (now - lastFrame - api.frameIntervalMs) * 0.05;
      lastFrame = now;
    },
  };

  async function start() {
    for (const [url, file, what] of [[script, "/tmp/script.json", "script"], [replay, "/tmp/replay.json", "recording"]]) {
      if (!url) continue;
      try {
        const response = await fetch(url);
        if (!response.ok) throw new Error(`HTTP ${response.status}`);
        FS.writeFile(file, new Uint8Array(await response.arrayBuffer()));
      } catch (e) {
        fail(`The ${what} ${url} cannot be loaded: ${e.message}`);
        return;
      }
    }
    say(headless ? "Playing…" : "");
    // A headless run plays to its end inside callMain and leaves its report.
    setTimeout(() => {
      try {
        api.exitCode = callMain(args);
      } catch (e) {
        if (e && e.name === "ExitStatus") api.exitCode = e.status;
        else fail(`The game stopped: ${e && e.message ? e.message : e}`);
      }
      if (headless) say(api.exitCode === 0 ? "Finished." : "The run failed; see window.bannerroad.report.");
      if (headless && dataDir) persist();
    }, 0);
  }

  if ("serviceWorker" in navigator && location.protocol !== "file:" && !query.has("nosw"))
    navigator.serviceWorker.register("sw.js").catch((e) => console.warn(`offline play unavailable: ${e.message}`));

  const program = document.createElement("script");
  program.src = "bannerroad.js";
  program.onerror = () => fail("The game's files cannot be loaded.");
  document.body.appendChild(program);
})();
