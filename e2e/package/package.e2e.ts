// The Debian package as a user gets it: made by scripts/package.sh, checked with Debian's, the
// desktop's and AppStream's own validators, unpacked into a scratch root and started from there.
import { mkdtempSync, readFileSync, realpathSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { run, startProcess, terminate, whileRunning } from '../shared/processes';
import { projectVersion } from '../shared/projectVersion';
import { DrivenApp } from '../host/harness/app';
import { invoke } from '../host/harness/bridge';
import { createScratchHome } from '../host/harness/scratch-home';
import { findWindow, screenshotWhenDrawn } from '../host/harness/x11';

const repo = fileURLToPath(new URL('../..', import.meta.url));

const desktopEntry = 'usr/share/applications/com.stillwander.app.desktop';
const metainfo = 'usr/share/metainfo/com.stillwander.app.metainfo.xml';
const icon = (size: string) => `usr/share/icons/hicolor/${size}/apps/com.stillwander.app.png`;
const pngSizes = ['16x16', '24x24', '32x32', '48x48', '64x64', '128x128', '256x256', '512x512'];

// Every file a user's desktop looks for, with the mode dpkg gives it; all of them owned by root.
const requiredFiles = [
  { path: 'usr/bin/stillwander', mode: '-rwxr-xr-x' },
  { path: desktopEntry, mode: '-rw-r--r--' },
  { path: metainfo, mode: '-rw-r--r--' },
  ...pngSizes.map((size) => ({ path: icon(size), mode: '-rw-r--r--' })),
  { path: 'usr/share/icons/hicolor/scalable/apps/com.stillwander.app.svg', mode: '-rw-r--r--' },
  { path: 'usr/share/man/man1/stillwander.1.gz', mode: '-rw-r--r--' },
  { path: 'usr/share/doc/stillwander/copyright', mode: '-rw-r--r--' },
  { path: 'usr/share/doc/stillwander/changelog.gz', mode: '-rw-r--r--' },
];

describe('the Debian package', () => {
  let deb: string;
  let root: string;
  beforeAll(async () => {
    const output = await run(join(repo, 'scripts/package.sh'), [], process.env, 600_000);
    deb = output.trim().split('\n').at(-1)!;
    root = mkdtempSync(join(tmpdir(), 'stillwander-package-'));
    await run('dpkg-deb', ['-x', deb, root]);
  }, 600_000);
  afterAll(() => {
    if (root) rmSync(root, { recursive: true, force: true });
  });

  it("is named and versioned by the project's version, with dependencies found in the executable", async () => {
    expect(deb).toMatch(new RegExp(`/stillwander_${projectVersion.replaceAll('.', '\\.')}_[a-z0-9]+\\.deb$`));
    const field = async (name: string) => (await run('dpkg-deb', ['-f', deb, name])).trim();
    expect(await field('Package')).toBe('stillwander');
    expect(await field('Version')).toBe(projectVersion);
    const depends = (await field('Depends')).split(', ').map((dependency) => dependency.split(' ')[0]);
    expect(depends).toEqual(
      expect.arrayContaining(['libc6', 'libgtk-3-0', 'libwebkit2gtk-4.1-0', 'libayatana-appindicator3-1']),
    );
    expect(readFileSync(join(root, metainfo), 'utf8')).toContain(`<release version="${projectVersion}" date="`);
  });

  it('holds every required file, owned by root with its mode, and nothing outside /usr', async () => {
    const entries = new Map(
      (await run('dpkg-deb', ['-c', deb]))
        .trim()
        .split('\n')
        .map((line) => {
          const [mode, owner, , , , path] = line.split(/\s+/);
          return [path.replace(/^\.\//, ''), { mode, owner }] as const;
        }),
    );
    for (const { path, mode } of requiredFiles) expect(entries.get(path), path).toEqual({ mode, owner: 'root/root' });
    expect([...entries.keys()].filter((path) => path !== '' && !path.startsWith('usr/'))).toEqual([]);
  });

  it('has its icons at the sizes their folders name', async () => {
    for (const size of pngSizes) expect(await run('identify', ['-format', '%wx%h', join(root, icon(size))])).toBe(size);
  });

  it('passes lintian without errors or warnings', async () => {
    // Read as a report rather than by status, so a failure shows the tags.
    const report = await run('lintian', ['--fail-on', 'none', deb], process.env, 300_000);
    expect(report).not.toMatch(/^[EW]: /m);
  }, 300_000);

  it('has a desktop entry and AppStream metadata that their validators accept', async () => {
    // desktop-file-validate succeeds despite warnings and hints, but prints them.
    expect(await run('desktop-file-validate', [join(root, desktopEntry)])).toBe('');
    // --strict fails on any issue short of a pedantic hint; the tree check also finds the entry and icons.
    await run('appstreamcli', ['validate', '--no-net', '--pedantic', '--strict', join(root, metainfo)]);
    await run('appstreamcli', ['validate-tree', '--no-net', '--pedantic', '--strict', root]);
  });

  // As the desktop starts it from its menu entry: the entry's command found on the PATH.
  it("starts from its menu entry's command: shows its window, draws the UI, ends with 0 on SIGTERM", async () => {
    const entry = readFileSync(join(root, desktopEntry), 'utf8');
    const [command, ...args] = entry.match(/^Exec=(.*)$/m)![1].split(' ');
    expect(entry).toMatch(/^Icon=com\.stillwander\.app$/m);
    // A home of its own, with its own runtime folder: a Stillwander already running elsewhere
    // would otherwise take over the start.
    const home = createScratchHome();
    home.completeOnboarding();
    const env = { ...home.env, PATH: `${join(root, 'usr/bin')}:${home.env.PATH}` };
    const app = startProcess(command, args, { env });
    await whileRunning(app, async () => {
      const window = await findWindow(env, 'Stillwander');
      expect(window).toMatchObject({ width: 800, height: 600, viewable: true });
      expect(realpathSync(`/proc/${app.pid}/exe`)).toBe(join(realpathSync(root), 'usr/bin/stillwander'));
      // The page's "Loading..." line alone gives about a hundred shades of grey; the timer view
      // (ring, digits, buttons) several hundred.
      await screenshotWhenDrawn(env, 'package-start', window.id, 300);
      expect(await terminate(app)).toEqual({ code: 0, signal: null });
    }).finally(() => home.remove());
  });

  it('writes a login entry that starts the executable where the package put it', async () => {
    const home = createScratchHome();
    home.completeOnboarding();
    const executable = join(realpathSync(root), 'usr/bin/stillwander');
    const app = await DrivenApp.start(home, [], executable);
    try {
      expect(await invoke(app.session, 'plugin:autostart|enable')).toEqual({ ok: true, value: null });
      const entry = readFileSync(join(home.env.XDG_CONFIG_HOME!, 'autostart/Stillwander.desktop'), 'utf8');
      expect(entry.split('\n')).toContain(`Exec=${executable} --flag1 --flag2`);
    } finally {
      await app.close();
      home.remove();
    }
  });
});
