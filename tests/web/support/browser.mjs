// Debian's Chromium, headless, driven by puppeteer-core, which never downloads a browser of its own.
import { mkdtemp, rm } from 'node:fs/promises';
import { accessSync, constants } from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

/** ZANTIC_CHROMIUM if set, else the first chromium on PATH. */
export function findChromium() {
  if (process.env.ZANTIC_CHROMIUM) return process.env.ZANTIC_CHROMIUM;
  for (const folder of (process.env.PATH ?? '').split(path.delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(folder, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no chromium on PATH: run scripts/setup, or set ZANTIC_CHROMIUM');
}

/** A fresh profile folder; remove it with removeProfile. */
export function newProfile() {
  return mkdtemp(path.join(os.tmpdir(), 'zantic-browser-'));
}

export function removeProfile(profile) {
  return rm(profile, { recursive: true, force: true });
}

/** Starts the browser on `profile`, which outlives it, so that a second launch on it is a reopening. */
export function launch(profile) {
  const args = [
    `--user-data-dir=${profile}`,
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--no-default-browser-check',
  ];
  // Chromium's sandbox refuses to start as root.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    args,
    // The profile is ours to keep or remove; puppeteer's default would make and delete its own.
    userDataDir: profile,
    protocolTimeout: 120000,
  });
}
