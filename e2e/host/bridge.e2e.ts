// The executable under WebKitWebDriver: what the page shows, and bridge calls made from the page
// exactly as the UI makes them. One app start serves every test here; the last one ends it.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { waitFor } from '../shared/wait';
import { DrivenApp } from './harness/app';
import { invoke, invokeWithoutReply } from './harness/bridge';
import { createScratchHome, type ScratchHome } from './harness/scratch-home';
import { findWindow, screenshot } from './harness/x11';

describe('the executable under WebDriver', () => {
  let home: ScratchHome;
  let app: DrivenApp;

  beforeAll(async () => {
    home = createScratchHome();
    home.completeOnboarding();
    app = await DrivenApp.start(home);
  });
  afterAll(async () => {
    await app?.close();
    home?.remove();
  });

  it('shows the countdown view with 25:00 and Start in its 800 × 600 "Stillwander" window', async () => {
    expect(await findWindow(home.env, 'Stillwander')).toMatchObject({ width: 800, height: 600 });

    const body = await app.session.findElement('//body');
    const text = await waitFor('the countdown view', async () => {
      const shown = await app.session.elementText(body);
      return shown.includes('25:00') ? shown : undefined;
    });
    expect(text).toContain('25:00');
    const start = await app.session.findElement("//button[normalize-space()='Start']");
    expect(await app.session.elementText(start)).toBe('Start');

    // From the X server: WebDriver's own screenshot never answers with hardware acceleration off.
    await screenshot(home.env, 'countdown-view');
  });

  it('answers plugin:app|version with "0.2.0"', async () => {
    expect(await invoke(app.session, 'plugin:app|version')).toEqual({ ok: true, value: '0.2.0' });
  });

  it.each([
    {
      cmd: 'plugin:window|set_title',
      args: { title: 'Renamed' },
      error: 'Command plugin:window|set_title not allowed by ACL',
    },
    { cmd: 'plugin:process|restart', args: {}, error: 'Command plugin:process|restart not allowed by ACL' },
    { cmd: 'no_such_command', args: {}, error: 'Command no_such_command not found' },
  ])('refuses $cmd with "$error" and keeps running unchanged', async ({ cmd, args, error }) => {
    expect(await invoke(app.session, cmd, args)).toEqual({ ok: false, error });
    expect(await invoke(app.session, 'plugin:app|version')).toEqual({ ok: true, value: '0.2.0' });
    expect((await findWindow(home.env, 'Stillwander')).name).toBe('Stillwander');
  });

  it('ends with status 0 when its main window is destroyed', async () => {
    await invokeWithoutReply(app.session, 'plugin:window|destroy', { label: 'main' });
    expect(await app.exitStatus()).toBe(0);
  });
});
