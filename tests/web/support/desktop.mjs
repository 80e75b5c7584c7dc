// Runs the desktop's `zantic --headless` on a script in a folder of its own, as the scenario tests do.
import { spawn } from 'node:child_process';
import { mkdtemp, mkdir, readFile, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';

/** Runs `binary --headless ARGS --data-dir DIR --script script.txt`; resolves to {status, stderr, folder,
    dataDir, read(name)}, `read` giving a file the run wrote (a dump's name as the script gives it). */
export async function runDesktop(binary, { args = [], script = '', dataDir = null, timeoutMs = 120000 } = {}) {
  const folder = await mkdtemp(path.join(os.tmpdir(), 'zantic-desktop-'));
  const data = dataDir ?? path.join(folder, 'data');
  await mkdir(data, { recursive: true });
  const runArgs = ['--headless', ...args, '--data-dir', data];
  if (script) {
    await writeFile(path.join(folder, 'script.txt'), script);
    runArgs.push('--script', 'script.txt');
  }
  const child = spawn(binary, runArgs, { cwd: folder, stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', (chunk) => { stderr += chunk; });
  const timer = setTimeout(() => child.kill('SIGKILL'), timeoutMs);
  const status = await new Promise((resolve) => child.on('close', (code, signal) => resolve(signal ?? code)));
  clearTimeout(timer);
  return {
    status,
    stderr,
    folder,
    dataDir: data,
    read: (name) => readFile(path.join(folder, name), 'utf8'),
    remove: () => rm(folder, { recursive: true, force: true }),
  };
}
