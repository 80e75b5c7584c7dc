// Pictures of the page to look at: the title menu, the save question in Korean and in Japanese, and the
// page's own leaderboard notice in Japanese, drawn with the device's fonts through the browser's fallback.
// Written to ZANTIC_WEB_SHOTS (the build's web-shots/ folder).
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { start } from './support/env.mjs';
import { openGame, waitForState } from './support/page.mjs';

let session;
let folder;
before(async () => {
  session = await start();
  folder = process.env.ZANTIC_WEB_SHOTS ?? path.resolve('web-shots');
  await mkdir(folder, { recursive: true });
});
after(() => session?.stop());

const portrait = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
// The design's own 2:3, where the script's design points are where the buttons are.
const designShaped = { width: 320, height: 480, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

test('the title menu', async () => {
  const page = await openGame(session.browser, session.url, { seed: '1' }, { viewport: portrait });
  try {
    // Once the panels have come in.
    await waitForState(page, (d) => d.tick > 90);
    await page.screenshot({ path: path.join(folder, 'title.png') });
  } finally {
    await page.close();
  }
});

for (const { lang, script } of [{ lang: 'ko', script: /[\uac00-\ud7a3]/ }, { lang: 'ja', script: /[\u3040-\u30ff]/ }]) {
  test(`the save question in ${lang}`, async () => {
    const page = await openGame(session.browser, session.url,
      { seed: '1', lang, script: 'tests/web/scripts/save_question.txt' }, { viewport: designShaped });
    try {
      const dump = await waitForState(page, (d) => d.scene.popups.length === 1 && d.tick > 180);
      assert.match(dump.scene.popups[0].text, script);
      await page.screenshot({ path: path.join(folder, `question-${lang}.png`) });
    } finally {
      await page.close();
    }
  });
}

test("the page's own host speaks the game's language: its leaderboard in Japanese", async () => {
  // A context of its own, so that no score of another test is ranked.
  const context = await session.browser.createBrowserContext();
  try {
    const page = await openGame(context, session.url,
      { seed: '1', lang: 'ja', script: 'tests/web/scripts/leaderboard.txt' }, { viewport: designShaped });
    const noticeTexts = (d) => d.nodes.filter((node) => node.path.startsWith('NoticeOverlay/') &&
      typeof node.text === 'string').map((node) => node.text);
    const dump = await waitForState(page, (d) => noticeTexts(d).length > 0);
    // The title and lines from the page, the hint at the foot from the game.
    assert.deepEqual(noticeTexts(dump),
      ['リーダーボード', 'まだスコアがありません。', 'まずゲームを最後までプレイしてください。', 'タッチで閉じます']);
    await page.screenshot({ path: path.join(folder, 'leaderboard-ja.png') });
  } finally {
    await context.close();
  }
});
