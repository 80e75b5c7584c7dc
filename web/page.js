// The page around the game's module: options from the URL's query, the game's fonts, the data folder kept
// in the browser's storage, the host the game calls, the audio context's first touch, and window.zantic
// for whoever drives the page (a player's browser, an embedding page, a test).
"use strict";

(() => {
  const settings = window.zanticSettings || {};
  const query = new URLSearchParams(location.search);
  const flags = new Set(["headless", "autoplay", "endless-continue", "help", "version"]);
  const dataFolder = "/data";

  // ---- the command line, from the query: ?seed=1&headless=1 is --seed=1 --headless
  const args = [];
  const options = {};
  for (const [name, value] of query) {
    options[name] = value;
    if (flags.has(name)) {
      if (value === "0" || value === "false") continue;
      args.push(value === "" || value === "1" || value === "true" ? `--${name}` : `--${name}=${value}`);
    } else {
      args.push(`--${name}=${value}`);
    }
  }
  const headless = "headless" in options && options.headless !== "0" && options.headless !== "false";
  if (!("data-dir" in options)) args.unshift(`--data-dir=${dataFolder}`);
  if (!("store-link" in options) && settings.storeLink) args.push(`--store-link=${settings.storeLink}`);

  const canvas = document.getElementById("canvas");
  const message = document.getElementById("message");
  if (headless) canvas.classList.add("headless");
  const say = (text) => { if (message) message.textContent = text; };
  // The page's own few words, in the game's language where it has them.
  const language = (options.lang || navigator.language || "en").slice(0, 2).toLowerCase();
  const words = (texts) => texts[language] || texts.en;
  const kLoading = { en: "Loading…", ko: "불러오는 중…", ja: "読み込み中…" };
  const kStopped = { en: "The game stopped: see the browser's console.",
                     ko: "게임이 멈췄습니다. 브라우저의 콘솔을 보십시오.", ja: "ゲームが停止しました。ブラウザーのコンソールを見てください。" };
  const kNotLoaded = { en: "The game could not be loaded.", ko: "게임을 불러오지 못했습니다.",
                       ja: "ゲームを読み込めませんでした。" };
  say(words(kLoading));
  const kClosed = { en: "Zantic has closed. Touch to play again.", ko: "Zantic을 종료했습니다. 다시 하려면 터치하십시오.",
                    ja: "Zanticを終了しました。もう一度遊ぶにはタッチしてください。" };
  // A run a player ended (the quit question) or that stopped leaves its last frame still: the page says so,
  // and a touch starts the game anew, as opening a phone's app again would.
  const offerRestart = (text) => {
    say(text);
    if (!message) return;
    message.classList.add("ended");
    message.addEventListener("click", () => location.reload(), { once: true });
  };

  let resolveDone;
  const done = new Promise((resolve) => { resolveDone = resolve; });

  // ---- storage: the data folder lives in memory and is copied to IndexedDB after every change. The file
  // changed goes into the database at once, in a transaction committed at once; a whole-folder sync follows
  // to settle everything else (temporary files gone, folders). A page unloaded before that commit loses the
  // transaction, so the change is also written, synchronously, to a journal in localStorage, which the
  // browser keeps across a reload; the next page replays what the database never got.
  const toBase64 = (bytes) => {
    let binary = "";
    for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(binary);
  };
  const fromBase64 = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  const journal = {
    prefix: "zantic-journal:",
    next: 1,
    // The entry of each path still waiting for its database commit.
    pending: new Map(),
    area() {
      try { return window.localStorage || null; } catch (e) { return null; }  // refused in some private modes
    },
    // The file as it is now (or its removal), under a number that says which write it belongs to.
    record(path) {
      const area = this.area();
      if (!area) return 0;
      const number = this.next++;
      const key = this.prefix + path;
      try {
        const entry = { number };
        if (FS.analyzePath(path).exists) {
          const stat = FS.stat(path);
          Object.assign(entry, { mtime: stat.mtime.getTime(), data: toBase64(FS.readFile(path)) });
        } else {
          entry.removed = true;
        }
        area.setItem(key, JSON.stringify(entry));
      } catch (e) {
        // Full: an older entry of the path would bring back an older file, so none stays.
        try { area.removeItem(key); } catch (ignored) { /* nothing kept */ }
        return 0;
      }
      this.pending.set(path, number);
      return number;
    },
    // The database has the write `number` of `path`: its entry goes unless a later write replaced it.
    committed(path, number) {
      if (!number || this.pending.get(path) !== number) return;
      this.pending.delete(path);
      try { this.area().removeItem(this.prefix + path); } catch (e) { /* the replay rewrites the same file */ }
    },
    // Puts back into the folder every change a page before this one made and the database never got; the
    // paths, each with its entry's number, for the database to be given them now.
    replay() {
      const area = this.area();
      if (!area) return [];
      const replayed = [];
      for (const key of Object.keys(area).filter((name) => name.startsWith(this.prefix))) {
        const path = key.slice(this.prefix.length);
        try {
          const entry = JSON.parse(area.getItem(key));
          if (!path.startsWith(dataFolder + "/")) throw new Error("outside the data folder");
          if (entry.removed) {
            if (FS.analyzePath(path).exists) FS.unlink(path);
          } else {
            FS.writeFile(path, fromBase64(entry.data));
            FS.utime(path, entry.mtime, entry.mtime);
          }
          this.next = Math.max(this.next, entry.number + 1);
          this.pending.set(path, entry.number);
          replayed.push([path, entry.number]);
        } catch (error) {
          console.warn("zantic: a journal entry of the data folder was unreadable and is dropped:", key, error);
          area.removeItem(key);
        }
      }
      return replayed;
    },
  };
  const kNoSuchFile = 44;  // ENOENT in the module's numbering
  const kVanishedRetries = 3;
  const storage = {
    problem: "",
    heldElsewhere: false,
    mounted: false,
    syncing: false,
    again: false,
    waiting: [],
    writesInFlight: 0,
    // How long a change waited for the database's commit, from the module's write (the journal held it).
    lastCommitMs: 0,
    longestCommitMs: 0,
    writes: 0,
    failures: 0,
    // Storage full, evicted or refused: the game is told once and keeps its changes in memory from then on,
    // so that a later save says it failed rather than that it was saved.
    failed(error) {
      this.failures++;
      console.error("zantic: the browser's storage refused the data folder:", error);
      if (this.problem) return;
      this.problem = "The browser's storage is full, or it refused the game's data.";
      if (Module._zantic_storage_failed) Module._zantic_storage_failed();
    },
    sync(path) {
      if (!this.mounted || this.problem) return;
      if (path && path.startsWith(dataFolder + "/")) this.writeThrough(path, journal.record(path));
      this.syncFolder();
    },
    writeThrough(path, journalNumber = 0) {
      const db = IDBFS.dbs[dataFolder];
      if (!db) return;
      const since = performance.now();
      let transaction;
      try {
        transaction = db.transaction([IDBFS.DB_STORE_NAME], "readwrite");
        const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
        if (FS.analyzePath(path).exists) {
          IDBFS.loadLocalEntry(path, (error, entry) => { if (!error) store.put(entry, path); });
        } else {
          store.delete(path);
        }
        // Committed now rather than when the page next idles: the sooner it is on disk, the smaller the
        // window in which a reload loses it.
        if (transaction.commit) transaction.commit();
      } catch (error) {
        this.failed(error);
        return;
      }
      this.writesInFlight++;
      const settle = (error) => {
        this.writesInFlight--;
        this.writes++;
        this.lastCommitMs = performance.now() - since;
        this.longestCommitMs = Math.max(this.longestCommitMs, this.lastCommitMs);
        if (error) this.failed(error);
        else journal.committed(path, journalNumber);
        this.settle();
      };
      transaction.oncomplete = () => settle(null);
      transaction.onerror = (event) => { event.preventDefault(); };
      transaction.onabort = () => settle(transaction.error || new Error("aborted"));
    },
    // One sync at a time; changes made while one runs are covered by one more after it. A sync lists the
    // folder first and copies the files later, so a file renamed or removed in between is missing then:
    // that is no failure, and the next sync copies the folder as it has become.
    syncFolder(vanished = 0) {
      if (this.syncing) { this.again = true; return; }
      this.syncing = true;
      FS.syncfs(false, (error) => {
        this.syncing = false;
        const retry = error instanceof FS.ErrnoError && error.errno === kNoSuchFile && vanished < kVanishedRetries;
        if (error && !retry) this.failed(error);
        if (this.again || retry) { this.again = false; this.syncFolder(retry ? vanished + 1 : 0); return; }
        this.settle();
      });
    },
    settle() {
      if (this.syncing || this.writesInFlight > 0) return;
      const waiting = this.waiting;
      this.waiting = [];
      waiting.forEach((resolve) => resolve());
    },
    // Resolves once every change made so far is in the browser's storage.
    flush() {
      if (!this.syncing && this.writesInFlight === 0) return Promise.resolve();
      return new Promise((resolve) => this.waiting.push(resolve));
    },
  };

  // One tab writes the data folder; another plays from what it holds and keeps nothing. A reloaded page
  // finds the lock still held for a moment by the page it replaces, so it waits a little before it gives up.
  const kWriterLockWaitMs = 2000;
  const holdWriterLock = () => {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      const giveUp = new AbortController();
      const timer = setTimeout(() => giveUp.abort(), kWriterLockWaitMs);
      navigator.locks.request("zantic-data-folder", { signal: giveUp.signal }, () => {
        clearTimeout(timer);
        resolve(true);
        return new Promise(() => {});  // held for as long as the page lives
      }).catch((error) => resolve(error.name === "AbortError" ? false : true));
    });
  };

  const openStorage = async () => {
    FS.mkdir(dataFolder);
    if (!window.indexedDB) {
      storage.problem = words({ en: "This browser keeps no storage for the page.",
                                ko: "이 브라우저는 페이지의\n데이터를 저장하지 않습니다.",
                                ja: "このブラウザーは\nページのデータを保存しません。" });
    } else {
      const writer = await holdWriterLock();
      FS.mount(IDBFS, {}, dataFolder);
      const error = await new Promise((resolve) => FS.syncfs(true, resolve));
      if (error) {
        storage.problem = words({ en: "The browser refused its storage to the page.",
                                  ko: "브라우저가 페이지의\n저장소 사용을 거부했습니다.",
                                  ja: "ブラウザーがページの\n保存領域を拒否しました。" });
      } else {
        storage.mounted = true;
        if (!writer) {
          storage.heldElsewhere = true;
          storage.problem = "The game is open in another tab, which keeps its records.";
        } else {
          const replayed = journal.replay();
          for (const [path, number] of replayed) storage.writeThrough(path, number);
          if (replayed.length) storage.syncFolder();
        }
      }
      if (navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(() => {});
    }
  };

  // ---- the fonts of the game's labels, as families "zantic-" + the file's name. Their vertical metrics
  // are read from the files too: Canvas 2D gives no line gap, and a label's height counts it on every
  // platform.
  const fontMetrics = {};
  const readVerticalMetrics = (bytes) => {
    const data = new DataView(bytes);
    const tables = {};
    for (let i = 0, count = data.getUint16(4); i < count; i++) {
      const entry = 12 + i * 16;
      tables[String.fromCharCode(...new Uint8Array(bytes, entry, 4))] = data.getUint32(entry + 8);
    }
    if (tables.head === undefined || tables.hhea === undefined) return null;
    return { unitsPerEm: data.getUint16(tables.head + 18), ascender: data.getInt16(tables.hhea + 4),
             descender: data.getInt16(tables.hhea + 6), lineGap: data.getInt16(tables.hhea + 8) };
  };
  const fonts = ["arial", "Marker Felt"].map(async (name) => {
    const family = `zantic-${name}`;
    const response = await fetch(`fonts/${encodeURIComponent(name)}.ttf`);
    if (!response.ok) throw new Error(`no font ${name}`);
    const bytes = await response.arrayBuffer();
    try { fontMetrics[family] = readVerticalMetrics(bytes); } catch (e) { /* the canvas's own measure serves */ }
    const face = new FontFace(family, bytes, { weight: "100 900" });
    document.fonts.add(face);
    return face.load();
  });

  // ---- a script named in the query is fetched from this origin into the same path of the module's files
  const fetchScript = async () => {
    const path = options.script;
    if (!path) return;
    try {
      const response = await fetch(new URL(path, location.href));
      if (!response.ok) return;  // the module says the file is missing, and the run ends with its status
      const text = await response.text();
      const parts = path.split("/").filter((part) => part && part !== ".");
      let folder = path.startsWith("/") ? "" : FS.cwd().replace(/\/$/, "");
      for (const part of parts.slice(0, -1)) {
        folder += "/" + part;
        try { FS.mkdir(folder); } catch (e) { /* there already */ }
      }
      FS.writeFile(path, text);
    } catch (e) {
      console.error("zantic: cannot fetch the script", path, e);
    }
  };

  // ---- the host the game calls: an embedding page's own (window.zanticHost), or this default one. Its
  // notices speak the game's language; a "\n" starts a new line of one.
  const kHostTexts = {
    message: { en: "Message", ko: "메시지", ja: "メッセージ" },
    share: { en: "Share", ko: "공유", ja: "共有" },
    getTheGame: { en: "Get Zantic:", ko: "Zantic 받기:", ja: "Zanticを入手:" },
    screenshotNotSaved: { en: "The screenshot could not be saved.", ko: "스크린샷을 저장하지 못했습니다.",
                          ja: "スクリーンショットを\n保存できませんでした。" },
    leaderboard: { en: "Leaderboard", ko: "리더보드", ja: "リーダーボード" },
    noScoresYet: { en: "No scores yet: finish a game first.", ko: "아직 점수가 없습니다.\n먼저 게임을 끝까지 하십시오.",
                   ja: "まだスコアがありません。\nまずゲームを最後までプレイしてください。" },
  };
  const hostText = (name) => words(kHostTexts[name]);
  const hostLines = (name) => hostText(name).split("\n");
  const notice = (title, lines) => {
    console.log(`${title}: ${lines.filter((line) => line).join(" | ")}`);
    if (!headless) zantic.showNotice(title, lines);
  };
  const storeLink = () => settings.storeLink || options["store-link"] || "";
  const download = (blob, name) => {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(blob);
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  };
  const defaultHost = {
    showToastMessage(text) { notice(hostText("message"), [text]); },
    showMessageBox(text) { notice(hostText("message"), [text]); },
    showMessageAlertBox(text) { notice(hostText("message"), [text]); },
    showShareView(link, path, request) {
      if (arguments.length === 0) {
        const text = `${hostText("getTheGame")} ${storeLink()}`;
        if (navigator.share && !headless) navigator.share({ text }).catch(() => {});
        else notice(hostText("share"), [hostText("getTheGame"), storeLink()]);
        return;
      }
      if (!path) {
        notice(hostText("share"), [...hostLines("screenshotNotSaved"), "", hostText("getTheGame"), link]);
        return;
      }
      if (headless) { console.log(`share ${request}: ${path}`); return; }
      const file = new File([FS.readFile(path)], "zantic.png", { type: "image/png" });
      const data = { files: [file], text: `${hostText("getTheGame")} ${link}` };
      if (navigator.canShare && navigator.canShare(data)) {
        navigator.share(data).catch(() => {});
      } else {
        download(file, "zantic.png");
      }
    },
    showLeaderboards() {
      const scores = zantic.leaderboard();
      const lines = scores.map((score, i) => `${i + 1}.   ${score}`);
      notice(hostText("leaderboard"), lines.length ? lines : hostLines("noScoresYet"));
    },
    updateTopScoreLeaderboard() {},  // ranked by the module in the data folder
    updateAchievement() {},
    showAchievements() {},
    showBanner() {},
    hideBanner() {},
    showInterstitial() {},
    // Granted after the desktop's pause, counted in game ticks, so the answer lands on the same tick.
    showRewardAd(kind) {
      if (options["reward-ads"] === "manual") return;
      zantic.afterGameTime(1.0, () => zantic.rewardAdEnded(true, kind));
    },
  };

  // ---- what the page offers to whoever drives it
  const timers = new Map();
  let nextTimer = 1;
  const text = (pointer) => UTF8ToString(pointer);
  const zantic = window.zantic = {
    options,
    args,
    storage,
    done,
    host: window.zanticHost || defaultHost,
    defaultHost,
    firstFrameMs: null,
    /** The state dump as the desktop's `dump` writes it; null once the run is over. */
    dump: () => JSON.parse(text(Module._zantic_dump())),
    /** A file of the module's file system: text, or bytes with "binary". */
    readFile: (path, encoding) => FS.readFile(path, { encoding: encoding === "binary" ? "binary" : "utf8" }),
    /** The host's answer to a rewarded advertisement of `kind`. */
    rewardAdEnded: (success, kind) => Module._zantic_reward_ad_ended(success ? 1 : 0, kind | 0),
    /** Calls `callback` after `seconds` of game time. */
    afterGameTime(seconds, callback) {
      const id = nextTimer++;
      timers.set(id, callback);
      Module._zantic_after_game_time(id, seconds);
    },
    /** A notice over the game, as the desktop shows its host's messages. */
    showNotice(title, lines) {
      const pass = (value) => {
        const size = lengthBytesUTF8(value) + 1;
        const pointer = Module._malloc(size);
        stringToUTF8(value, pointer, size);
        return pointer;
      };
      const t = pass(title), l = pass(lines.join("\n"));
      Module._zantic_show_notice(t, l);
      Module._free(t);
      Module._free(l);
    },
    /** The module's time in the page's frames since the last call: frames, meanMs, longestMs. */
    frameTimes: () => JSON.parse(text(Module._zantic_frame_times())),
    /** The local top scores, best first. */
    leaderboard: () => JSON.parse(text(Module._zantic_leaderboard())),
  };

  // ---- the module
  const started = performance.now();
  window.Module = {
    canvas,
    arguments: args,
    zanticHost: zantic.host,
    print: (line) => console.log(line),
    printErr: (line) => console.error(line),
    preRun: [() => {
      addRunDependency("zantic-page");
      Promise.all([openStorage(), fetchScript(), Promise.allSettled(fonts)]).then(
        () => removeRunDependency("zantic-page"),
        (error) => { console.error("zantic: the page could not start:", error); resolveDone(1); });
    }],
    onRuntimeInitialized() { say(""); },
    zanticFireTimer(id) {
      const callback = timers.get(id);
      timers.delete(id);
      if (callback) callback();
    },
    zanticStorage: storage,
    zanticFontMetrics: fontMetrics,
    // The run's end: its status once the data folder is safely stored.
    zanticFinished(status) {
      if (status !== 0) say(args.includes("--help") ? "" : words(kStopped));
      else if (!headless) offerRestart(words(kClosed));
      storage.flush().then(() => resolveDone(status));
    },
    onAbort(reason) { say(words(kStopped)); resolveDone(1); console.error("zantic:", reason); },
  };
  requestAnimationFrame(function firstFrame() {
    // The first frame drawn with the module running.
    if (Module.calledRun && zantic.firstFrameMs === null) {
      requestAnimationFrame(() => { zantic.firstFrameMs = performance.now() - started; });
      return;
    }
    requestAnimationFrame(firstFrame);
  });

  // Phones start the audio context suspended until a touch; every touch until then tries to resume it.
  const resumeAudio = () => {
    const audio = Module.zanticAudio;
    if (audio && audio.context && audio.context.state !== "running") audio.context.resume().catch(() => {});
  };
  for (const type of ["touchend", "mousedown", "keydown"]) {
    window.addEventListener(type, resumeAudio, { capture: true, passive: true });
  }

  const script = document.createElement("script");
  script.src = "zantic.js";
  script.onerror = () => { say(words(kNotLoaded)); resolveDone(1); };
  document.body.appendChild(script);

  // The worker copies the page's files once the game runs, when they are in the browser's cache already, so
  // a first visit downloads them once.
  if ("serviceWorker" in navigator && !headless && location.protocol !== "file:") {
    const register = () => {
      if (zantic.firstFrameMs === null) { setTimeout(register, 500); return; }
      navigator.serviceWorker.register("sw.js").catch(() => {});
    };
    register();
  }
})();
