// One seeded run on the desktop and in the page, compared: exit status, every dump the script writes and
// every property list left in the data folder (the settings, the saved game, the leaderboard).
import assert from 'node:assert/strict';
import { readdir, readFile } from 'node:fs/promises';
import path from 'node:path';
import { runDesktop } from './desktop.mjs';
import { finished, openGame, readPageFile } from './page.mjs';
import { comparable, describe, unexplained } from './dumps.mjs';

export const pageDataFolder = '/data';

/** Plays `args` with `scenario` (from readScenario) on the desktop and in a fresh context of `session`'s
    browser, and asserts that they played the same game. */
export async function assertSameGame(session, binary, args, scenario) {
  const context = await session.browser.createBrowserContext();
  let desktop;
  try {
    const query = {};
    for (let i = 0; i < args.length; ++i) {
      const name = args[i].replace(/^--/, '');
      const hasValue = i + 1 < args.length && !args[i + 1].startsWith('--');
      query[name] = hasValue ? args[++i] : '1';
    }
    let page;
    [desktop, page] = await Promise.all([
      runDesktop(binary, { args, script: scenario.text }),
      openGame(context, session.url, { ...query, headless: '1', script: scenario.url }),
    ]);
    const status = await finished(page);
    assert.equal(status, desktop.status, `exit status\n${desktop.stderr}`);
    assert.deepEqual(page.problems, []);
    assert.ok(scenario.dumps.length > 0, 'the script writes no dump');
    for (const name of scenario.dumps) {
      const mine = comparable(JSON.parse(await desktop.read(name)), desktop.dataDir);
      const theirs = comparable(JSON.parse(await readPageFile(page, name)), pageDataFolder);
      const left = unexplained(mine, theirs);
      assert.equal(left.length, 0, `${name}:\n${describe(left)}`);
    }
    for (const name of (await readdir(desktop.dataDir)).filter((file) => file.endsWith('.plist'))) {
      const mine = await readFile(path.join(desktop.dataDir, name), 'utf8');
      const theirs = await readPageFile(page, `${pageDataFolder}/${name}`).catch(() => null);
      assert.equal(theirs, mine, `the data folder's ${name}`);
    }
  } finally {
    await desktop?.remove();
    await context.close();
  }
}
