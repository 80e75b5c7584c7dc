// Every scenario script that needs no prepared data, played by the desktop's `zantic --headless` and by
// the page with the same options: the same game in every dump. A script added to the folder is played
// here too, with --seed 1, unless it is named below.
import { after, before, describe, test } from 'node:test';
import { readdir } from 'node:fs/promises';
import { readScenario, scriptsDir, startComparing } from './support/env.mjs';
import { assertSameGame } from './support/compare.mjs';

// Scripts that start from data a test prepares first, which these runs on fresh data would not have.
const needsPreparedData = {
  'resume_game.txt': 'resumes the save of an earlier run',
  'resume_and_play.txt': 'resumes the save of an earlier run',
  'save_on_full_disk.txt': 'saves into a data folder with no room left',
  'resume_and_aim.txt': 'resumes the save of an earlier run, and its test adds the lines that end it',
};

// The options each script is played with, as its scenario test plays it; a script not listed: --seed 1.
const runs = [
  { script: 'actions.txt', args: ['--seed', '7'] },
  { script: 'actions.txt', args: ['--seed', '7', '--lang', 'ko'] },
  { script: 'actions.txt', args: ['--seed', '7', '--lang', 'ja'] },
  { script: 'game_over_manual.txt', args: ['--seed', '1', '--reward-ads', 'manual'] },
  { script: 'save_game.txt', args: ['--seed', '7'] },
];

const scripts = (await readdir(scriptsDir())).filter((name) => name.endsWith('.txt') && !(name in needsPreparedData));
for (const script of scripts) {
  if (!runs.some((run) => run.script === script)) runs.push({ script, args: ['--seed', '1'] });
}

let session;
before(async () => { session = await startComparing(); });
after(() => session?.stop());

describe('desktop and browser play the same game', { concurrency: 3 }, () => {
  for (const { script, args } of runs) {
    test(`${script} ${args.join(' ')}`, async () => {
      await assertSameGame(session, session.binary, args, await readScenario(script));
    });
  }
});
