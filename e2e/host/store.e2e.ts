// The preference files of the real app: what it writes at its first start, that it reads what was
// stored before, that a change reaches the disk after the save delay, and that a change made just
// before the end of the program is not lost.
import { statSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { exitWithin } from '../shared/processes';
import { sleep, waitFor } from '../shared/wait';
import { DrivenApp, startApp } from './harness/app';
import { invoke } from './harness/bridge';
import { createScratchHome, type ScratchHome } from './harness/scratch-home';
import { defaultSettingsFile } from './harness/store-files';

describe('the preference files of the real app', () => {
  let home: ScratchHome;
  const readSettingsFile = () => home.storeFile('settings.json');
  const storedSettings = () => JSON.parse(readSettingsFile() ?? '{}')['preferences.settings'];

  beforeEach(() => {
    home = createScratchHome();
    home.completeOnboarding();
  });
  afterEach(() => home.remove());

  it('writes the full default record in the store format after its first start', async () => {
    const app = startApp(home);
    try {
      expect(await waitFor('settings.json', async () => readSettingsFile(), 20_000)).toBe(defaultSettingsFile);
      process.kill(app.pid, 'SIGTERM');
      expect(await exitWithin(app, 10_000)).toEqual({ code: 0, signal: null });
      expect(readSettingsFile()).toBe(defaultSettingsFile);
    } finally {
      await app.end();
    }
  });

  describe('under the driver', () => {
    let app: DrivenApp;
    afterEach(async () => app?.close());

    it('reads the stored record, merges it over the defaults, and saves a change ~100 ms later', async () => {
      const stored = { focusDuration: 600, breaks: { eyes: true }, futureOption: 'kept' };
      home.storeSettings(stored);

      app = await DrivenApp.start(home);
      const body = await app.session.findElement('//body');
      await waitFor('the stored 10:00 focus', async () =>
        (await app.session.elementText(body)).includes('10:00') ? true : undefined,
      );
      const merged = await waitFor('the merged record written back', async () => {
        const record = storedSettings();
        return record?.autoFocus === true ? record : undefined;
      });
      expect(merged).toEqual({
        allowNotifications: true,
        autoBreak: false,
        autoFocus: true,
        awayAware: true,
        awayAfterMinutes: 5,
        breakDuration: 300,
        breaks: { eyes: true },
        focusDuration: 600,
        futureOption: 'kept',
        holdAtMostMinutes: 30,
        holdBreaksWhenBusy: true,
        snoozeDuration: 300,
      });

      // The same calls the settings provider makes for a change.
      const rid = await invoke(app.session, 'plugin:store|load', { path: 'settings.json' });
      expect(rid.ok).toBe(true);
      const changed = { ...merged, autoBreak: true };
      const sentAt = Date.now();
      expect(
        await invoke(app.session, 'plugin:store|set', {
          rid: rid.ok && rid.value,
          key: 'preferences.settings',
          value: changed,
        }),
      ).toEqual({ ok: true, value: null });

      // Saved by the store's own timer while the app runs, not at its end. The exact 100 ms of quiet
      // is the unit tests' to check, on a clock they drive; here only what a busy machine cannot
      // change is checked: the save never comes early.
      await waitFor('the change on disk', async () => (storedSettings()?.autoBreak ? true : undefined), 10_000, 5);
      // The file's own time tells when the save happened, however late the poll came (the file
      // clock may lag the wall clock by a tick, hence 95).
      const writtenAt = statSync(join(home.storeDir, 'settings.json')).mtimeMs;
      expect(writtenAt - sentAt).toBeGreaterThanOrEqual(95);
      expect(storedSettings()).toEqual(changed);
    });

    it('a page loaded again reads the changes made since the start, not the files handed to the first page', async () => {
      home.storeSettings({ focusDuration: 600 });
      app = await DrivenApp.start(home);
      const showsTime = async (time: string) => {
        const body = await app.session.findElement('//body');
        return (await app.session.elementText(body)).includes(time) ? true : undefined;
      };
      await waitFor('the stored 10:00 focus', () => showsTime('10:00'));
      await waitFor('the merged record written back', async () => (storedSettings()?.autoFocus ? true : undefined));

      const rid = await invoke(app.session, 'plugin:store|load', { path: 'settings.json' });
      await invoke(app.session, 'plugin:store|set', {
        rid: rid.ok && rid.value,
        key: 'preferences.settings',
        value: { ...storedSettings(), focusDuration: 900 },
      });
      await app.session.refresh();
      await waitFor('the changed 15:00 focus', () => showsTime('15:00'));
      await waitFor('the change on disk', async () => (storedSettings()?.focusDuration === 900 ? true : undefined));
    });

    it('still saves a change made 10 ms before SIGTERM, and ends with 0', async () => {
      app = await DrivenApp.start(home);
      await waitFor('the record of the first start', async () => readSettingsFile());

      const rid = await invoke(app.session, 'plugin:store|load', { path: 'settings.json' });
      const changed = { ...storedSettings(), snoozeDuration: 42 };
      await invoke(app.session, 'plugin:store|set', {
        rid: rid.ok && rid.value,
        key: 'preferences.settings',
        value: changed,
      });
      await sleep(10);
      process.kill(app.pid(), 'SIGTERM');

      expect(await app.exitStatus()).toBe(0);
      expect(storedSettings()).toEqual(changed);
    });
  });
});
