// A page a player can keep: once the worker has stored the game, the page starts and plays with its server
// gone, and the browser finds it installable.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startServer } from './support/env.mjs';
import { launch, newProfile, removeProfile } from './support/browser.mjs';
import { openGame, waitForState } from './support/page.mjs';

test('with the server gone, the stored page starts and plays', async () => {
  const server = await startServer();
  const profile = await newProfile();
  const browser = await launch(profile);
  try {
    // A player's page: the worker is registered only outside headless runs, once the game runs.
    const page = await openGame(browser, server.url, { seed: '1' });
    await waitForState(page, (d) => d.tick > 30);
    const stored = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker.ready;
      const worker = registration.active;
      if (worker.state !== 'activated') await new Promise((resolve) => worker.addEventListener('statechange', () => worker.state === 'activated' && resolve()));
      const cache = await caches.open('zantic');
      return (await cache.keys()).map((request) => new URL(request.url).pathname).sort();
    });
    for (const file of ['/', '/index.html', '/page.js', '/zantic.js', '/zantic.wasm', '/zantic.data', '/icon.png']) {
      assert.ok(stored.includes(file), `${file} is not stored: ${stored.join(' ')}`);
    }

    const cdp = await page.createCDPSession();
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    assert.deepEqual(installabilityErrors, []);

    await server.close();
    await page.reload({ waitUntil: 'load' });
    const ticking = await waitForState(page, (d) => d.tick > 30);
    assert.ok(ticking.scene, 'the stored page should run the game');
    assert.deepEqual(page.problems, []);
  } finally {
    await browser.close();
    await server.close();
    await removeProfile(profile);
  }
});
