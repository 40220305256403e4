// Looking at the app the way a person would: its X window, its size and title, and screenshots.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { run } from '../../shared/processes';
import { waitFor } from '../../shared/wait';
import { artifactsDir } from './paths';

export interface WindowInfo {
  id: string;
  name: string;
  width: number;
  height: number;
  viewable: boolean;
}

/** Waits for exactly one visible top-level window whose title is exactly `title`. */
export async function findWindow(env: NodeJS.ProcessEnv, title: string, timeoutMs = 20_000): Promise<WindowInfo> {
  const pattern = `^${title.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}$`;
  const ids = await waitFor(
    `a visible window titled "${title}"`,
    async () => {
      // xdotool exits 1 while nothing matches, which waitFor treats as "not yet".
      const found = (await run('xdotool', ['search', '--onlyvisible', '--name', pattern], env))
        .split('\n')
        .filter(Boolean);
      return found.length ? found : undefined;
    },
    timeoutMs,
  );
  if (ids.length !== 1) throw new Error(`expected one window titled "${title}", found ${ids.length}: ${ids.join(' ')}`);
  return windowInfo(env, ids[0]);
}

export async function windowInfo(env: NodeJS.ProcessEnv, id: string): Promise<WindowInfo> {
  const text = await run('xwininfo', ['-id', id], env);
  const field = (label: string) => text.match(new RegExp(`^\\s*${label}:\\s*(.*)$`, 'm'))?.[1] ?? '';
  return {
    id,
    name: (await run('xdotool', ['getwindowname', id], env)).replace(/\n$/, ''),
    width: Number(field('Width')),
    height: Number(field('Height')),
    viewable: field('Map State') === 'IsViewable',
  };
}

/** Saves a PNG of the window (or of the whole screen) to artifacts/ and answers its path. */
export async function screenshot(env: NodeJS.ProcessEnv, name: string, windowId = 'root'): Promise<string> {
  mkdirSync(artifactsDir, { recursive: true });
  const path = join(artifactsDir, `${name}.png`);
  await run('import', ['-window', windowId, path], env);
  return path;
}

/** Number of distinct colours in an image: 1–3 for an empty window, hundreds once text is drawn. */
export async function distinctColours(path: string): Promise<number> {
  return Number(await run('convert', [path, '-format', '%k', 'info:']));
}

/**
 * Screenshots the window until the page in it is drawn (text and shapes give at least
 * `minColours` colours; a page still fading in from nothing has a handful), and answers the path.
 */
export async function screenshotWhenDrawn(
  env: NodeJS.ProcessEnv,
  name: string,
  windowId: string,
  minColours = 64,
): Promise<string> {
  return waitFor(
    `the window to be drawn for ${name}.png`,
    async () => {
      const path = await screenshot(env, name, windowId);
      return (await distinctColours(path)) >= minColours ? path : undefined;
    },
    20_000,
    250,
  );
}
