// The data folder in the browser's storage: a save and the settings outlive the browser, and a reload
// right after the save's notice still resumes that save.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readScenario, startServer } from './support/env.mjs';
import { launch, newProfile, removeProfile } from './support/browser.mjs';
import { finished, openGame, readPageFile, waitForState } from './support/page.mjs';

const kSavedNotice = 'Current status has been saved.';
let server;
before(async () => { server = await startServer(); });
after(() => server?.close());

// Seed 22's first volley leaves a damaged brick; the resume runs with seed 3, so that only the save can
// give back the same field.
async function resume(browser, reusing = null) {
  const scenario = await readScenario('resume_game.txt');
  const page = await openGame(browser, server.url, { seed: '3', headless: '1', script: scenario.url }, { reusing });
  assert.equal(await finished(page), 0);
  assert.deepEqual(page.problems, []);
  return {
    ask: JSON.parse(await readPageFile(page, 'ask.json')),
    resumed: JSON.parse(await readPageFile(page, 'resumed.json')),
  };
}

function assertResumed(saved, resumed) {
  assert.equal(resumed.scene.gameState, 1);
  assert.deepEqual(resumed.scene.bricks, saved.scene.bricks);
  for (const field of ['score', 'brickHP', 'totalBallCount', 'volleyBallCount', 'isRetryUsed']) {
    assert.equal(resumed.scene[field], saved.scene[field], field);
  }
}

test('the settings and a saved game survive closing and reopening the browser', async (t) => {
  const profile = await newProfile();
  try {
    const first = await launch(profile);
    const scenario = await readScenario('save_game.txt');
    const page = await openGame(first, server.url, { seed: '22', headless: '1', script: scenario.url });
    assert.equal(await finished(page), 0);
    assert.deepEqual(page.problems, []);
    const commit = await page.evaluate(() => window.zantic.storage.longestCommitMs);
    t.diagnostic(`the longest a change waited for the database: ${commit.toFixed(1)} ms`);
    const saved = JSON.parse(await readPageFile(page, 'saved.json'));
    assert.equal(saved.scene.toast.text, kSavedNotice);
    assert.ok(saved.scene.bricks.some((brick) => brick.hp !== brick.hpMax), 'the volley should have hit a brick');
    await first.close();

    const second = await launch(profile);
    const { ask, resumed } = await resume(second);
    await second.close();
    // Every setting the first run stored is back; the count of scene builds goes on from its stored value,
    // and the tutorial of a first run is not shown again.
    for (const [key, value] of Object.entries(saved.store)) {
      if (key !== 'PULL_TUTORIAL') assert.deepEqual(ask.store[key], value, key);
    }
    assert.equal(ask.store.PULL_TUTORIAL, saved.store.PULL_TUTORIAL + 1);
    assert.equal(ask.scene.isTutorialOn, false);
    assert.notDeepEqual(ask.scene.bricks, saved.scene.bricks);
    assertResumed(saved, resumed);
  } finally {
    await removeProfile(profile);
  }
});

// A page closed before IndexedDB has committed the save's writes loses them; the journal keeps them. At
// once, the commits are in a race with the reload; withheld, the database never gets them.
for (const { when, withheld } of [{ when: 'at once after the save', withheld: false },
                                  { when: 'after the save, before the database has any of it', withheld: true }]) {
  test(`a reload ${when} resumes that save`, async () => {
    const profile = await newProfile();
    const browser = await launch(profile);
    try {
      // In real time, so that the notice is seen while it shows and the page is closed at once.
      const page = await openGame(browser, server.url, { seed: '22', script: 'tests/web/scripts/save_and_play_on.txt' });
      if (withheld) {
        await waitForState(page, (d) => d.scene.gameState !== undefined);
        // A transaction kept busy: every write after it waits for it, as behind a slow disk.
        await page.evaluate(() => {
          const store = IDBFS.dbs['/data'].transaction([IDBFS.DB_STORE_NAME], 'readwrite').objectStore(IDBFS.DB_STORE_NAME);
          const spin = () => { store.get('').onsuccess = spin; };
          spin();
        });
      }
      const saved = await waitForState(page, (d) => d.scene.toast.visible && d.scene.toast.text === kSavedNotice);
      assert.deepEqual(page.problems, []);
      // The same tab, loaded anew: whatever its storage had not yet written is gone with the old page.
      const { resumed } = await resume(browser, page);
      assertResumed(saved, resumed);
    } finally {
      await browser.close();
      await removeProfile(profile);
    }
  });
}

const kSaveFailed = 'Could not save the current status.';

async function saveIn(context, query = {}, refuse = null) {
  const scenario = await readScenario('save_game.txt');
  const page = await openGame(context, server.url, { seed: '22', headless: '1', script: scenario.url, ...query },
    { beforeLoad: refuse });
  assert.equal(await finished(page), 0);
  const saved = JSON.parse(await readPageFile(page, 'saved.json'));
  const storage = await page.evaluate(() => ({ ...window.zantic.storage }));
  return { page, saved, storage };
}

test('a second tab plays on while the first is open, but keeps nothing and says so', async () => {
  const profile = await newProfile();
  const browser = await launch(profile);
  try {
    const first = await saveIn(browser);
    assert.equal(first.saved.scene.toast.text, kSavedNotice);
    const second = await saveIn(browser, { seed: '23' });
    assert.equal(second.storage.heldElsewhere, true);
    assert.equal(second.saved.scene.toast.text, kSaveFailed);
    assert.deepEqual(second.page.problems, []);

    // Once the writer is gone, the next tab writes, and the save it finds is the first tab's.
    await first.page.close();
    await second.page.close();
    const { resumed } = await resume(browser);
    assertResumed(first.saved, resumed);
  } finally {
    await browser.close();
    await removeProfile(profile);
  }
});

// The browser's storage refused at the start, or full at the first write: every save says it failed, as on
// a full disk, and the run goes on.
const refusals = [
  { name: 'a browser without IndexedDB', problem: 'This browser keeps no storage for the page.',
    refuse: () => Object.defineProperty(window, 'indexedDB', { value: undefined }) },
  { name: 'IndexedDB refused, as in some private windows', problem: 'The browser refused its storage to the page.',
    refuse: () => { IDBFactory.prototype.open = () => { throw new DOMException('refused', 'InvalidStateError'); }; } },
  { name: 'storage that is full', problem: "The browser's storage is full, or it refused the game's data.",
    refuse: () => { IDBObjectStore.prototype.put = () => { throw new DOMException('full', 'QuotaExceededError'); }; },
    logged: true },
];
for (const { name, problem, refuse, logged } of refusals) {
  test(`with ${name}, a save says it failed`, async () => {
    const profile = await newProfile();
    const browser = await launch(profile);
    try {
      const { page, saved, storage } = await saveIn(browser, { lang: 'en' }, refuse);
      assert.equal(storage.problem, problem);
      assert.equal(saved.scene.toast.text, kSaveFailed);
      assert.equal(saved.scene.gameState, 1, 'the run goes on');
      if (logged) assert.match(page.problems[0] ?? '', /storage refused the data folder/);
      else assert.deepEqual(page.problems, []);
    } finally {
      await browser.close();
      await removeProfile(profile);
    }
  });
}

test('a damaged journal is dropped entry by entry, and the page starts', async () => {
  const profile = await newProfile();
  const browser = await launch(profile);
  try {
    const page = await openGame(browser, server.url, { seed: '1', headless: '1', script: 'tests/web/scripts/end_dump.txt', 'max-ticks': '10' });
    assert.equal(await finished(page), 0);
    await page.evaluate(() => {
      localStorage.setItem('zantic-journal:/data/settings.plist', '{not json');
      localStorage.setItem('zantic-journal:/data/FileName.plist', JSON.stringify({ number: 1, mtime: 0, data: '!!' }));
      localStorage.setItem('zantic-journal:/assets/res/icon.png', JSON.stringify({ number: 2, mtime: 0, data: 'AAAA' }));
    });
    const again = await openGame(browser, server.url, { seed: '1', headless: '1', script: 'tests/web/scripts/end_dump.txt', 'max-ticks': '10' }, { reusing: page });
    assert.equal(await finished(again), 0);
    assert.deepEqual(again.problems, []);
    const left = await again.evaluate(() => ({
      keys: Object.keys(localStorage).filter((key) => key.startsWith('zantic-journal:')),
      icon: FS.stat('/assets/res/icon.png').size,
      data: FS.readdir('/data'),
    }));
    assert.deepEqual(left.keys, []);
    assert.ok(left.icon > 3, 'a journal entry outside the data folder must not be written');
    assert.ok(!left.data.includes('FileName.plist'));
  } finally {
    await browser.close();
    await removeProfile(profile);
  }
});
