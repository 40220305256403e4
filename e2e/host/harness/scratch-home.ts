// A throw-away home folder per app start, so no state (store files, web storage, autostart entry,
// single-instance lock) leaks between tests or from the machine into them.
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { inject } from 'vitest';
import { onboardingDoneFile } from './store-files';

export interface ScratchHome {
  readonly root: string;
  /** The environment an app started in this home gets: the platform's variables only. */
  readonly env: NodeJS.ProcessEnv;
  /** Where the app keeps its preference files. */
  readonly storeDir: string;
  /** The text of the preference file `name`, or undefined while there is none. */
  storeFile(name: string): string | undefined;
  /** Marks the first-run step as done, so the app opens on its countdown view. */
  completeOnboarding(): void;
  /** Stores `settings` as the app's settings record (the members left out read as the defaults). */
  storeSettings(settings: Record<string, unknown>): void;
  /**
   * Removes the home. Only once every app started in it has ended, with all it started (see
   * RunningProcess.end and DrivenApp.close): WebKit's helper processes outlive the app briefly,
   * and a removal racing them fails.
   */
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
  const storeDir = join(dirs.XDG_CONFIG_HOME, 'com.stillwander.app');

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
    storeDir,
    storeFile: (name) => (existsSync(join(storeDir, name)) ? readFileSync(join(storeDir, name), 'utf8') : undefined),
    completeOnboarding() {
      mkdirSync(storeDir, { recursive: true });
      writeFileSync(join(storeDir, 'onboarding.json'), onboardingDoneFile);
    },
    storeSettings(settings) {
      mkdirSync(storeDir, { recursive: true });
      writeFileSync(join(storeDir, 'settings.json'), JSON.stringify({ 'preferences.settings': settings }));
    },
    remove: () => rmSync(root, { recursive: true, force: true }),
  };
}
