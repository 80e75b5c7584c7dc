// 200 turns the game plays by itself, desktop and page from one seed: the same final state.
import { after, before, test } from 'node:test';
import { readFile } from 'node:fs/promises';
import path from 'node:path';
import { sourceDir, startComparing } from './support/env.mjs';
import { assertSameGame } from './support/compare.mjs';

let session;
before(async () => { session = await startComparing(); });
after(() => session?.stop());

test('200 autoplayed turns end in the same state', async () => {
  const file = path.join(sourceDir(), 'tests', 'web', 'scripts', 'end_dump.txt');
  const scenario = { text: await readFile(file, 'utf8'), dumps: ['end.json'], url: 'tests/web/scripts/end_dump.txt' };
  await assertSameGame(session, session.binary, ['--seed', '1', '--autoplay', '--turns', '200'], scenario);
});
