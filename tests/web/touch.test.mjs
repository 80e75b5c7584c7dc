// Real touches through the browser, in a page that plays in real time on a phone-sized touch screen:
// the play button, a pull and release that fires the volley, and the save button's question.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { start } from './support/env.mjs';
import { cssPointOf, openGame, waitForState } from './support/page.mjs';

let session;
before(async () => { session = await start(); });
after(() => session?.stop());

const phone = { width: 360, height: 640, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const kTitle = 0;
const kReady = 1;
const kSaveButtonTag = 1;

test('touches reach the game as they happen', async () => {
  const page = await openGame(session.browser, session.url, { seed: '1' }, { viewport: phone });
  try {
    // The title menu's panels come in over the first 70 ticks.
    let dump = await waitForState(page, (d) => d.tick > 80 && d.scene.gameState === kTitle);
    const play = await cssPointOf(page, dump, 160, 100);
    await page.touchscreen.tap(play.x, play.y);
    dump = await waitForState(page, (d) => d.scene.gameState === kReady, 10000);
    const tapped = dump.input.filter((event) => event.claimedBy === 'UIMenu').map((event) => event.phase);
    assert.deepEqual(tapped, ['began', 'ended']);

    // Wait for the field's bricks to come down before aiming.
    dump = await waitForState(page, (d) => d.tick > dump.tick + 40);
    const from = await cssPointOf(page, dump, 100, 300);
    const to = await cssPointOf(page, dump, 130, 270);
    await page.touchscreen.touchStart(from.x, from.y);
    await page.touchscreen.touchMove((from.x + to.x) / 2, (from.y + to.y) / 2);
    await page.touchscreen.touchMove(to.x, to.y);
    await page.touchscreen.touchEnd();
    dump = await waitForState(page, (d) => d.scene.launchedBallCount > 0, 10000);
    const pulled = dump.input.slice(-4).map((event) => event.phase);
    assert.ok(pulled.includes('moved') && pulled.at(-1) === 'ended', JSON.stringify(dump.input.slice(-4)));
    // The pull's direction survives the trip through CSS and canvas pixels: 45°, as the script's
    // first_volley.txt gets from the same design points.
    assert.ok(Math.abs(dump.scene.fireAngle - Math.PI / 4) < 0.02, `fire angle ${dump.scene.fireAngle}`);

    // The save button asks only once the volley is over and the new row has come down.
    dump = await waitForState(page, (d) => d.scene.gameState === kReady, 60000);
    dump = await waitForState(page, (d) => d.tick > dump.tick + 60);
    // The bottom bar's buttons stand where the dump says: a visible area narrower than the design's would
    // move them inward.
    const saveButton = dump.scene.buttons.find((button) => button.tag === kSaveButtonTag);
    const save = await cssPointOf(page, dump, saveButton.x, saveButton.y);
    await page.touchscreen.tap(save.x, save.y);
    dump = await waitForState(page, (d) => d.scene.popups.length === 1, 10000);
    assert.equal(dump.scene.popups[0].text, 'Do you want to save\nyour current status?');
  } finally {
    await page.close();
  }
});
