// The host bridge answered by a page of the test's own (window.zanticHost, as an embedding page gives it):
// the advertisement the game asks for and the page's answer resume a save; a share reaches the page with
// the picture it names.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { readScenario, start } from './support/env.mjs';
import { finished, openGame, readPageFile } from './support/page.mjs';

let session;
before(async () => { session = await start(); });
after(() => session?.stop());

// Records every call; answers each rewarded advertisement with success after half a second of game time.
function recordingHost() {
  window.hostCalls = [];
  const methods = ['showToastMessage', 'showMessageBox', 'showMessageAlertBox', 'showShareView', 'showLeaderboards',
    'updateTopScoreLeaderboard', 'updateAchievement', 'showAchievements', 'showBanner', 'hideBanner',
    'showInterstitial', 'showRewardAd'];
  window.zanticHost = {};
  for (const method of methods) {
    window.zanticHost[method] = (...args) => {
      window.hostCalls.push({ method, args });
      if (method === 'showRewardAd') window.zantic.afterGameTime(0.5, () => window.zantic.rewardAdEnded(true, args[0]));
    };
  }
}

async function play(context, seed, script) {
  const scenario = await readScenario(script);
  const page = await openGame(context, session.url, { seed, headless: '1', script: scenario.url },
    { beforeLoad: recordingHost });
  assert.equal(await finished(page), 0);
  assert.deepEqual(page.problems, []);
  return page;
}

test("the page's answer to the advertisement resumes the save", async () => {
  const context = await session.browser.createBrowserContext();
  try {
    const saving = await play(context, '22', 'save_game.txt');
    const saved = JSON.parse(await readPageFile(saving, 'saved.json'));
    await saving.close();

    const page = await play(context, '3', 'resume_game.txt');
    const asked = await page.evaluate(() => window.hostCalls.filter((call) => call.method === 'showRewardAd'));
    assert.deepEqual(asked, [{ method: 'showRewardAd', args: [1] }]);
    const resumed = JSON.parse(await readPageFile(page, 'resumed.json'));
    assert.deepEqual(resumed.scene.bricks, saved.scene.bricks);
    assert.equal(resumed.scene.score, saved.scene.score);
  } finally {
    await context.close();
  }
});

test('a share calls the page with the store link and the screenshot', async () => {
  const context = await session.browser.createBrowserContext();
  try {
    const page = await play(context, '1', 'menu_buttons.txt');
    const shares = await page.evaluate(() => window.hostCalls.filter((call) => call.method === 'showShareView'));
    assert.equal(shares.length, 1);
    const [link, picture] = shares[0].args;
    assert.equal(link, 'https://zantic.example/get');
    const bytes = await page.evaluate((file) => Array.from(window.zantic.readFile(file, 'binary').slice(0, 8)), picture);
    assert.deepEqual(bytes, [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a], `${picture} is no PNG`);
    const leaderboards = await page.evaluate(() => window.hostCalls.filter((call) => call.method === 'showLeaderboards'));
    assert.equal(leaderboards.length, 1);
  } finally {
    await context.close();
  }
});
