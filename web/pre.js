// The page's side of the browser build, run before the game's own script: the command line from
// the page's address, the profile folder on the browser's persistent storage, the loading bar, the
// page's visibility, and the transfers of the game's HTTP client. window.morrowfenStatus tells a
// driver (the browser test) how the run goes.
(function () {
  "use strict";
  const status = (window.morrowfenStatus = {
    state: "loading", frame: 0, level: -1, exitCode: 0, log: [], errors: [],
    times: {}, storageError: "", saves: 0,
  });
  const keepLog = (list, line) => { list.push(line); if (list.length > 400) list.shift(); };
  Module.print = (text) => { keepLog(status.log, text); console.log(text); };
  Module.printErr = (text) => { keepLog(status.errors, text); keepLog(status.log, text); console.warn(text); };

  // --- the command line: a few options of the desktop game, from the page's address -------------
  // ?battle=0&autoplay=1&seed=5 plays campaign level 1 with the bot, as `--battle 0 --autoplay`.
  const params = new URLSearchParams(window.location.search);
  const args = ["--profile-dir", "/save", "--width", String(Math.max(1, Math.floor(window.innerWidth))),
                "--height", String(Math.max(1, Math.floor(window.innerHeight)))];
  for (const name of ["battle", "seed", "frames", "scene"]) {
    if (params.has(name)) args.push("--" + name, params.get(name));
  }
  for (const flag of ["autoplay", "frame-report"]) {
    if (params.has(flag) && params.get(flag) !== "0") args.push("--" + flag);
  }
  // Where the remote configuration comes from is the game's to say, not a link's: the parameter
  // counts only on a page served from this very machine (the browser test's own server).
  const local = ["127.0.0.1", "localhost", "[::1]"].includes(window.location.hostname);
  if (local && params.has("config-host")) args.push("--config-host", params.get("config-host"));
  Module.arguments = args;

  // --- the loading bar: the data download, then the game's own loading ---------------------------
  const fill = () => document.getElementById("fill");
  const label = () => document.getElementById("label");
  const show = (fraction, text) => {
    if (fill()) fill().style.width = Math.round(Math.max(0, Math.min(1, fraction)) * 100) + "%";
    if (label() && text !== undefined) label().textContent = text;
  };
  Module.setStatus = (text) => {
    const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
    if (m) show(0.9 * Number(m[1]) / Number(m[2]), "Loading " + Math.round(90 * Number(m[1]) / Number(m[2])) + "%");
    else if (text) show(0.9, "Starting");
  };
  const fail = (text) => {
    status.state = "failed";
    if (label()) { label().textContent = text; label().className = "error"; }
    const loading = document.getElementById("loading");
    if (loading) loading.classList.remove("done");
  };
  Module.onAbort = (what) => fail("Morrowfen stopped: " + what);
  window.addEventListener("error", (e) => keepLog(status.errors, String(e.message || e)));
  if (typeof WebAssembly !== "object") fail("This browser cannot run Morrowfen (no WebAssembly).");

  // The game says how the run goes; the loading cover of the game itself takes over at once.
  Module.morrowfenState = (state, frame, level, exitCode) => {
    status.state = state; status.frame = frame; status.level = level; status.exitCode = exitCode;
    // Milliseconds since the page's navigation began.
    if (!(state in status.times)) status.times[state] = performance.now();
    if (state === "first-frame") {
      show(1, "");
      const loading = document.getElementById("loading");
      if (loading) loading.classList.add("done");
    }
    if (state === "failed") fail("Morrowfen stopped with an error. Reload the page to play again.");
    // A run with an end (the bot's, or a number of frames) leaves the page's cover, not a blank canvas.
    if (state === "ended") {
      const loading = document.getElementById("loading");
      if (loading) loading.classList.remove("done");
      const bar = document.getElementById("bar");
      if (bar) bar.style.visibility = "hidden";
      if (label()) label().textContent = "This run has ended. Reload the page to play.";
    }
  };

  Module.morrowfenPaused = (paused) => { status.paused = paused; };
  Module.morrowfenFrameWork = (medianMs, p95Ms, frames) => {
    status.frameWork = { medianMs, p95Ms, frames };
  };

  // --- the profile folder on IndexedDB ------------------------------------------------------------
  Module.preRun = Module.preRun || [];
  Module.preRun.push(() => {
    FS.mkdir("/save");
    FS.mount(IDBFS, {}, "/save");
    addRunDependency("morrowfen-save");
    let done = false;
    const finish = (err) => {
      if (done) return;
      done = true;
      if (err) status.storageError = Module.morrowfenStorageError = String(err.message || err.name || err);
      removeRunDependency("morrowfen-save");
    };
    // A browser that refuses storage may never answer: the game then starts on what it has.
    setTimeout(() => finish(new Error("the browser's storage did not answer")), 10000);
    try { FS.syncfs(true, finish); } catch (e) { finish(e); }
  });
  let syncing = false;
  Module.morrowfenSyncStorage = () => {
    if (syncing) return;
    syncing = true;
    const end = (err) => {
      syncing = false;
      const text = err ? String(err.message || err.name || err) : "";
      if (!err) status.saves += 1;
      Module.ccall("morrowfen_storage_synced", null, ["number", "string"], [err ? 0 : 1, text]);
    };
    try { FS.syncfs(false, end); } catch (e) { end(e); }
  };

  // --- the page hidden, shown or closed -----------------------------------------------------------
  const visibility = (state) => { if (status.state !== "loading") Module._morrowfen_page_visibility(state); };
  // On the window, so the event has reached SDL's own listener on the document first and the frame
  // run here sees its window event.
  window.addEventListener("visibilitychange", () => visibility(document.hidden ? 1 : 0));
  window.addEventListener("pagehide", () => visibility(2));

  // --- transfers of the game's HTTP client (engine/platform/web/browser/HttpClientBrowser.cpp) ----
  const transfers = new Map();
  const TOO_LARGE = 1, TIMED_OUT = 2, NO_ANSWER = 4, ABORTED = 8;
  Module.morrowfenFetch = (id, url, post, body, maxBytes, totalMs, stallMs) => {
    const controller = new AbortController();
    const t = { controller, why: 0 };
    transfers.set(id, t);
    const stop = (why) => { if (!t.why) t.why = why; controller.abort(); };
    const total = setTimeout(() => stop(TIMED_OUT), totalMs);
    let stall = null;
    const watch = () => { if (stallMs > 0) { clearTimeout(stall); stall = setTimeout(() => stop(TIMED_OUT), stallMs); } };
    const done = (status, finalUrl, bytes, flags, message) => {
      clearTimeout(total); clearTimeout(stall);
      if (!transfers.has(id)) return;
      transfers.delete(id);
      let ptr = 0;
      if (bytes && bytes.length) { ptr = _malloc(bytes.length); HEAPU8.set(bytes, ptr); }
      Module.ccall("morrowfen_fetch_done", null, ["number", "number", "string", "number", "number", "number", "string"],
                   [id, status, finalUrl, ptr, bytes ? bytes.length : 0, flags, message]);
    };
    const init = { method: post ? "POST" : "GET", signal: controller.signal, redirect: "follow",
                   credentials: "omit", cache: "no-store" };
    if (post) { init.body = body; init.headers = { "Content-Type": "application/x-www-form-urlencoded" }; }
    watch();
    fetch(url, init).then(async (response) => {
      const length = Number(response.headers.get("Content-Length") || 0);
      if (length > maxBytes) { stop(TOO_LARGE); done(response.status, response.url, null, TOO_LARGE, ""); return; }
      const chunks = []; let received = 0;
      const reader = response.body ? response.body.getReader() : null;
      while (reader) {
        watch();
        const { done: end, value } = await reader.read();
        if (end) break;
        received += value.length;
        if (received > maxBytes) { stop(TOO_LARGE); done(response.status, response.url, null, TOO_LARGE, ""); return; }
        chunks.push(value);
        Module._morrowfen_fetch_progress(id, received, length);
      }
      const bytes = new Uint8Array(received);
      let at = 0;
      for (const c of chunks) { bytes.set(c, at); at += c.length; }
      done(response.status, response.url, bytes, 0, "");
    }).catch((e) => {
      done(0, url, null, t.why || (controller.signal.aborted ? ABORTED : NO_ANSWER), String(e && e.message || e));
    });
  };
  Module.morrowfenFetchAbort = (id) => {
    const t = transfers.get(id);
    if (!t) return;
    transfers.delete(id);
    t.why = ABORTED;
    t.controller.abort();
  };
})();
