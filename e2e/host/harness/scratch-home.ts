// A throw-away home folder per app start, so no state (store files, web storage, autostart entry,
// single-instance lock) leaks between tests or from the machine into them.
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inject } from 'vitest';

export interface ScratchHome {
  readonly root: string;
  /** The environment an app started in this home gets: the platform's variables only. */
  readonly env: NodeJS.ProcessEnv;
  /** Marks the first-run step as done, so the app opens on its countdown view. */
  completeOnboarding(): void;
  remove(): void;
}

export function createScratchHome(): ScratchHome {
  const root = mkdtempSync(join(tmpdir(), 'stillwander-e2e-'));
  const dirs = {
    XDG_CONFIG_HOME: join(root, '.config'),
    XDG_DATA_HOME: join(root, '.local/share'),
    XDG_CACHE_HOME: join(root, '.cache'),
    XDG_STATE_HOME: join(root, '.local/state'),
    XDG_RUNTIME_DIR: join(root, 'run'),
  };
  for (const dir of Object.values(dirs)) mkdirSync(dir, { recursive: true, mode: 0o700 });

  const env: NodeJS.ProcessEnv = {
    PATH: process.env.PATH,
    LANG: 'C.UTF-8',
    HOME: root,
    ...dirs,
    DISPLAY: inject('display'),
    DBUS_SESSION_BUS_ADDRESS: inject('dbusAddress'),
  };
  const xauthority = inject('xauthority');
  if (xauthority) env.XAUTHORITY = xauthority;

  return {
    root,
    env,
    completeOnboarding() {
      const storeDir = join(dirs.XDG_CONFIG_HOME, 'com.stillwander.app');
      mkdirSync(storeDir, { recursive: true });
      const record = { 'preferences.onboarding': { completed: true } };
      writeFileSync(join(storeDir, 'onboarding.json'), JSON.stringify(record, null, 2));
    },
    // WebKit's helper processes may still be writing their last files into the home just after
    // the app has ended; a removal that races them is simply tried again.
    remove: () => rmSync(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 }),
  };
}
