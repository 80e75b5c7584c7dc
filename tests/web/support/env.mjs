// What the browser tests are given by ctest, and the server and browser each test file shares.
import { access, readFile } from 'node:fs/promises';
import { constants } from 'node:fs';
import path from 'node:path';
import { serve } from './server.mjs';
import { launch, newProfile, removeProfile } from './browser.mjs';

function required(name) {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set: run the browser tests through ctest (the web preset)`);
  return value;
}

export const site = () => required('ZANTIC_WEB_SITE');
export const sourceDir = () => required('ZANTIC_SOURCE_DIR');
export const scriptsDir = () => path.join(sourceDir(), 'tests', 'scenario', 'scripts');

/** The desktop's zantic, built by the debug preset, which the browser's runs are compared with. */
export async function desktopBinary() {
  const binary = required('ZANTIC_DESKTOP_BINARY');
  try {
    await access(binary, constants.X_OK);
  } catch {
    throw new Error(`no desktop zantic at ${binary}: build the debug preset first (scripts/test does)`);
  }
  return binary;
}

/** A scenario script's text and the files its `dump` lines write, in order. */
export async function readScenario(name) {
  const text = await readFile(path.join(scriptsDir(), name), 'utf8');
  const dumps = [];
  for (const line of text.split('\n')) {
    const words = line.replace(/#.*/, '').trim().split(/\s+/);
    if (words.length === 3 && words[0].startsWith('@') && words[1] === 'dump') dumps.push(words[2]);
  }
  return { text, dumps, url: `tests/scenario/scripts/${name}` };
}

/** The static server: the page at /, the repository's tests at /tests/. */
export function startServer() {
  return serve({ '/': site(), '/tests/': path.join(sourceDir(), 'tests') });
}

/** start(), for tests that compare the page with the desktop: the session also carries `binary`, the
    desktop's zantic. */
export async function startComparing() {
  const binary = await desktopBinary();
  const session = await start();
  return { ...session, binary, stop: () => session.stop() };
}

/** Starts the static server and a browser on a fresh profile; stop() ends both. */
export async function start() {
  const server = await startServer();
  const profile = await newProfile();
  const browser = await launch(profile);
  return {
    server,
    browser,
    profile,
    url: server.url,
    async stop() {
      await browser.close();
      await server.close();
      await removeProfile(profile);
    },
  };
}
