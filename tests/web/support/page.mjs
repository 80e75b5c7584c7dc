// The game's page in the browser: opened with the command line's options as its query, run to its end,
// and read through window.zantic.
export const pageTimeoutMs = 180000;

/** Opens the page in `context` (a browser or one of its contexts) with `query`'s options, or loads it
    anew in the tab `reusing`; `beforeLoad`, a function, runs in the new page before any of its scripts
    (a test's own host, a browser without some API). Uncaught
    exceptions and the page's own errors ("zantic: …") are kept in page.problems; the game's log lines,
    which also reach the console as errors, are not problems. */
export async function openGame(context, site, query = {}, { viewport = null, reusing = null, beforeLoad = null } = {}) {
  const page = reusing ?? (await context.newPage());
  if (reusing) {
    page.problems = [];
    const search = new URLSearchParams(query).toString();
    await page.goto(`${site}index.html?${search}`, { waitUntil: 'load' });
    return page;
  }
  page.problems = [];
  page.on('pageerror', (error) => page.problems.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error' && message.text().startsWith('zantic:')) page.problems.push(message.text());
  });
  if (viewport) await page.setViewport(viewport);
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  const search = new URLSearchParams(query).toString();
  await page.goto(`${site}index.html${search ? '?' + search : ''}`, { waitUntil: 'load' });
  return page;
}

/** The run's exit status, once window.zantic.done resolves. */
export async function finished(page, timeoutMs = pageTimeoutMs) {
  await page.waitForFunction(() => window.zantic !== undefined, { timeout: timeoutMs });
  return page.evaluate(() => window.zantic.done);
}

/** A text file the run wrote, as the script names it. */
export function readPageFile(page, name) {
  return page.evaluate((file) => window.zantic.readFile(file), name);
}

/** Resolves once `predicate(dump)` holds for the page's live state dump; polls every animation frame. */
export async function waitForState(page, predicate, timeoutMs = 60000) {
  const started = Date.now();
  for (;;) {
    // Before the module has started there is nothing to dump.
    const dump = await page.evaluate(() => { try { return window.zantic.dump(); } catch { return null; } });
    if (dump && predicate(dump)) return dump;
    if (Date.now() - started > timeoutMs) {
      const scene = dump?.scene ?? {};
      throw new Error(`the game never reached the awaited state: at tick ${dump?.tick}, game state ` +
        `${scene.gameState}, popups ${JSON.stringify(scene.popups)}, last input ${JSON.stringify(dump?.input?.slice(-2))}`);
    }
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
}

/** The frame's pixel (of a canvas `pixelWidth` × `pixelHeight`, top row first) over design point (x, y),
    from the dump's view: design y points up, and the game's area is the largest centred part of the frame
    of the visible area's shape (a frame of another shape is barred). */
export function framePointOf(dump, pixelWidth, pixelHeight, x, y) {
  const { frameSize, visibleSize, visibleOrigin } = dump.view;
  const scale = Math.min(frameSize[0] / visibleSize[0], frameSize[1] / visibleSize[1]);
  const left = (pixelWidth - visibleSize[0] * scale) / 2;
  const bottom = (pixelHeight + visibleSize[1] * scale) / 2;
  return { x: left + (x - visibleOrigin[0]) * scale, y: bottom - (y - visibleOrigin[1]) * scale };
}

/** The page's CSS pixel over design point (x, y). */
export async function cssPointOf(page, dump, x, y) {
  const canvas = await page.evaluate(() => {
    const element = document.getElementById('canvas');
    const box = element.getBoundingClientRect();
    return { left: box.left, top: box.top, cssWidth: box.width, pixelWidth: element.width, pixelHeight: element.height };
  });
  const pixelsPerCss = canvas.pixelWidth / canvas.cssWidth;
  const frame = framePointOf(dump, canvas.pixelWidth, canvas.pixelHeight, x, y);
  return { x: canvas.left + frame.x / pixelsPerCss, y: canvas.top + frame.y / pixelsPerCss };
}

/** Takes the canvas's WebGL context away as a browser does under memory pressure or a GPU reset (the
    WEBGL_lose_context extension); resolves once the page has heard the loss. */
export function loseDrawingContext(page) {
  return page.evaluate(() => new Promise((resolve) => {
    const canvas = document.getElementById('canvas');
    canvas.addEventListener('webglcontextlost', () => resolve(), { once: true });
    // Kept for the restore: a lost context gives no extension.
    window.contextLoser = canvas.getContext('webgl').getExtension('WEBGL_lose_context');
    window.contextLoser.loseContext();
  }));
}

/** Gives the lost context back; resolves once the page has heard it. The browser refuses unless the page
    asked for it back when it was lost. */
export function restoreDrawingContext(page) {
  return page.evaluate(() => new Promise((resolve, reject) => {
    const canvas = document.getElementById('canvas');
    const refused = setTimeout(() => reject(new Error('the context never came back: the page did not ' +
      'prevent its loss, or did not hear it')), 10000);
    canvas.addEventListener('webglcontextrestored', () => { clearTimeout(refused); resolve(); }, { once: true });
    if (!window.contextLoser) reject(new Error('the context was not lost by loseDrawingContext'));
    else window.contextLoser.restoreContext();
  }));
}

/** Minimises the page's window, or brings it back: the browser really hides the page then (document.hidden,
    a visibilitychange, no more animation frames), as when a phone's user leaves the browser. */
export async function setWindowMinimized(page, minimized) {
  const session = await page.createCDPSession();
  try {
    const { windowId } = await session.send('Browser.getWindowForTarget');
    await session.send('Browser.setWindowBounds', { windowId, bounds: { windowState: minimized ? 'minimized' : 'normal' } });
  } finally {
    await session.detach();
  }
  // Polled by a timer: a hidden page has no animation frames to poll in.
  await page.waitForFunction((hidden) => document.hidden === hidden, { polling: 50 }, minimized);
}
