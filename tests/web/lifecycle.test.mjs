// The page's lifecycle in a real-time page, as a player's browser has it: a lost WebGL context comes back
// and the game draws on, and a hidden page goes to the background and comes back. A headless page
// (headless=1) draws only the frames a capture asks for, so it would not show a restore's faults.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { start } from './support/env.mjs';
import { cssPointOf, loseDrawingContext, openGame, restoreDrawingContext, setWindowMinimized, waitForState }
  from './support/page.mjs';
import { colourCount, differingShare, labelBoxes, readCanvas } from './support/canvas.mjs';

let session;
before(async () => { session = await start(); });
after(() => session?.stop());

const kTitle = 0;
const kReady = 1;
const kShooting = 2;
const screen = { width: 360, height: 640 };

const ticksLater = (page, dump, ticks) => waitForState(page, (d) => d.tick >= dump.tick + ticks);

test('a lost WebGL context comes back with its pictures and text, and the game plays on', async (t) => {
  const page = await openGame(session.browser, session.url, { seed: '1' }, { viewport: screen });
  try {
    // Once the title menu's panels have come in; its balls, stars and hint hand move on.
    let dump = await waitForState(page, (d) => d.tick > 100 && d.scene.gameState === kTitle);
    // Twice: the second loss must be heard as the first was, or the browser never gives it back.
    for (const round of [1, 2]) {
      const before = await readCanvas(page);
      const beforeDump = await page.evaluate(() => window.zantic.dump());
      await loseDrawingContext(page);
      const lost = await page.evaluate(() => window.zantic.dump());
      dump = await ticksLater(page, lost, 20);
      await restoreDrawingContext(page);
      dump = await ticksLater(page, dump, 10);
      const restored = await readCanvas(page);
      const afterDump = await page.evaluate(() => window.zantic.dump());

      const frameShare = differingShare(before, restored);
      t.diagnostic(`round ${round}: ${(frameShare * 100).toFixed(1)} % of the frame differs, ` +
        `${colourCount(restored)} colours`);
      assert.ok(frameShare < 0.05, `round ${round}: ${(frameShare * 100).toFixed(1)} % of the frame differs`);
      // Every text that stands still is drawn again, glyph for glyph: not the hint hand's caption, which
      // moves between a picture and its dump, nor the bricks' numbers, which the title menu's ball crosses.
      const labelsBefore = new Map(labelBoxes(beforeDump, before).filter((label) => !label.key.includes('/Bricks/'))
        .map((label) => [label.key, label]));
      const labelsAfter = labelBoxes(afterDump, restored).filter((label) =>
        JSON.stringify(labelsBefore.get(label.key)?.box) === JSON.stringify(label.box));
      assert.ok(labelsAfter.length >= 3, `only ${labelsAfter.length} labels to compare`);
      let mostDiffering = 0;
      for (const label of labelsAfter) {
        const share = differingShare(before, restored, { boxA: labelsBefore.get(label.key).box, boxB: label.box });
        mostDiffering = Math.max(mostDiffering, share);
        assert.ok(share < 0.1, `round ${round}: the label "${label.text}" differs in ${(share * 100).toFixed(0)} % ` +
          `of its pixels`);
      }
      t.diagnostic(`round ${round}: ${labelsAfter.length} labels, the most differing in ` +
        `${(mostDiffering * 100).toFixed(1)} % of its pixels`);
    }

    // The canvas's own listeners are back: a click on the play button starts the game.
    dump = await page.evaluate(() => window.zantic.dump());
    const play = await cssPointOf(page, dump, 160, 100);
    await page.mouse.click(play.x, play.y);
    await waitForState(page, (d) => d.scene.gameState === kReady, 10000);
    assert.deepEqual(page.problems, []);
  } finally {
    await page.close();
  }
});

// The page's window is minimised through the DevTools protocol (Browser.setWindowBounds): the browser then
// really hides the page, with document.hidden, its visibilitychange and no more animation frames, where a
// redefined document.hidden would leave the frames running and show nothing of the frameless path.
test('a hidden page goes to the background, as the desktop does, and comes back to the same game', async (t) => {
  const page = await openGame(session.browser, session.url,
    { seed: '12', script: 'tests/web/scripts/celebration.txt' }, { viewport: screen });
  try {
    // The celebration's music plays while the volley's last balls still fly.
    const playing = await waitForState(page, (d) => d.audio.music.playing && d.scene.gameState === kShooting);
    assert.ok(await page.evaluate(() => Boolean(window.Module.zanticAudio.music)), 'no music in the page');
    await page.evaluate(() => {
      window.framesSeen = 0;
      const count = () => { window.framesSeen++; requestAnimationFrame(count); };
      requestAnimationFrame(count);
    });

    await setWindowMinimized(page, true);
    const hidden = await page.evaluate(() => ({ dump: window.zantic.dump(), frames: window.framesSeen,
                                                music: Boolean(window.Module.zanticAudio.music) }));
    // Heard at once, though a hidden page draws no frame: the music stops and the ticks with it.
    assert.equal(hidden.dump.audio.music.playing, false);
    assert.equal(hidden.music, false, 'the page still plays the music');
    await new Promise((resolve) => setTimeout(resolve, 1000));
    const later = await page.evaluate(() => ({ dump: window.zantic.dump(), frames: window.framesSeen }));
    t.diagnostic(`hidden for 1 s: ${later.frames - hidden.frames} animation frames, ` +
      `${later.dump.tick - hidden.dump.tick} ticks`);
    assert.equal(later.frames, hidden.frames, 'the hidden page had animation frames: this is not the path of a player');
    assert.equal(later.dump.tick, hidden.dump.tick, 'the game ticked while hidden');
    // The game stands as it was: no popup of its own (the desktop's background opens none), the same
    // volley in flight.
    assert.deepEqual(later.dump.scene, hidden.dump.scene);
    assert.deepEqual(later.dump.scene.popups, playing.scene.popups);

    await setWindowMinimized(page, false);
    // Back in front the ticks go on from where they stood, without the time away, and the volley ends
    // as any volley does.
    const shown = await ticksLater(page, hidden.dump, 1);
    assert.ok(shown.tick - hidden.dump.tick < 30, `${shown.tick - hidden.dump.tick} ticks at once after the return`);
    const ended = await waitForState(page, (d) => d.scene.gameState === kReady);
    assert.equal(ended.scene.score, hidden.dump.scene.score + 1, 'the turn in flight ends once');
    assert.deepEqual(ended.scene.popups, []);
    assert.equal(ended.audio.music.playing, false, 'the music came back: only the sound effects resume');
    assert.deepEqual(page.problems, []);
  } finally {
    await page.close();
  }
});

test('a hidden page is silent at the speakers', { skip: 'headless Chromium has no audio output to listen to: ' +
  'the test above checks that the page stops its music source and that the game stops asking for sound' }, () => {});

// A page cannot close its tab: after the quit question's YES the page says the game has closed, and a touch
// starts it again, as opening a phone's app again would.
test('quitting ends the run, and a touch on the page starts the game again', async () => {
  const page = await openGame(session.browser, session.url, { seed: '1', lang: 'en' }, { viewport: screen });
  try {
    await waitForState(page, (d) => d.tick > 60 && d.scene.gameState === kTitle);
    await page.keyboard.press('Escape');
    const asked = await waitForState(page, (d) => d.scene.popups.some((popup) => popup.text === 'Quit?'));
    const yes = await cssPointOf(page, asked, 220, 186.66667);
    await page.touchscreen.tap(yes.x, yes.y);
    assert.equal(await page.evaluate(() => window.zantic.done), 0);
    const shown = await page.evaluate(() => {
      const message = document.getElementById('message');
      return { text: message.textContent, ended: message.classList.contains('ended') };
    });
    assert.deepEqual(shown, { text: 'Zantic has closed. Touch to play again.', ended: true });

    await Promise.all([page.waitForNavigation({ waitUntil: 'load' }), page.touchscreen.tap(screen.width / 2, screen.height / 2)]);
    const again = await waitForState(page, (d) => d.tick > 10);
    assert.equal(again.scene.gameState, kTitle);
    assert.deepEqual(page.problems, []);
  } finally {
    await page.close();
  }
});
