// The executable under WebKitWebDriver: what the page shows, and bridge calls made from the page
// exactly as the UI makes them. One app start serves every test here; the last one ends it.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { projectVersion } from '../shared/projectVersion';
import { waitFor } from '../shared/wait';
import { DrivenApp } from './harness/app';
import { invoke, invokeWithoutReply } from './harness/bridge';
import { createScratchHome, type ScratchHome } from './harness/scratch-home';
import { findWindow, screenshot } from './harness/x11';

// A message as any page script could write it, not only as JSON.stringify makes it; answers the
// reply event's detail.
const SEND_RAW_DETAIL = `
  const [detail, done] = arguments;
  document.addEventListener('stillwander:reply', (event) => done(event.detail), { once: true });
  document.dispatchEvent(new CustomEvent('stillwander:invoke', { detail }));
`;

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

  it(`answers plugin:app|version with "${projectVersion}"`, async () => {
    expect(await invoke(app.session, 'plugin:app|version')).toEqual({ ok: true, value: projectVersion });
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
    expect(await invoke(app.session, 'plugin:app|version')).toEqual({ ok: true, value: projectVersion });
    expect((await findWindow(home.env, 'Stillwander')).name).toBe('Stillwander');
  });

  it('passes a failure text that quotes a NUL byte whole', async () => {
    expect(await invoke(app.session, 'plugin:window|title', { label: 'x\u0000y' })).toEqual({
      ok: false,
      error: 'Command plugin:window|title: argument `label` names no open window ("x\u0000y")',
    });
  });

  it.each([
    {
      what: 'a value nested 100,000 deep',
      detail: `{"id": 1, "cmd": "plugin:event|emit", "args": {"event": "e", "payload": ${'['.repeat(100_000)}${']'.repeat(100_000)}}}`,
      error: 'Invalid bridge message: nested deeper than 256 levels at line 1, column 327',
    },
    {
      what: 'a number beyond the range of a double',
      detail: '{"id": 1, "cmd": "plugin:app|version", "args": {"n": 1e400}}',
      error: "Invalid bridge message: not JSON: number overflow parsing '1e400'",
    },
    {
      what: 'more than 4 MiB',
      detail: `{"id": 1, "cmd": "plugin:app|version", "args": {"s": "${'x'.repeat(4 * 1024 * 1024)}"}}`,
      error: 'Invalid bridge message: larger than 4194304 bytes',
    },
  ])('refuses a message with $what and keeps running', async ({ detail, error }) => {
    const reply = await app.session.executeAsync<string>(SEND_RAW_DETAIL, [detail]);
    expect(JSON.parse(reply)).toEqual({ id: 1, ok: false, error });
    expect(await invoke(app.session, 'plugin:app|version')).toEqual({ ok: true, value: projectVersion });
  });

  it('ends with status 0 when its main window is destroyed', async () => {
    await invokeWithoutReply(app.session, 'plugin:window|destroy', { label: 'main' });
    expect(await app.exitStatus()).toBe(0);
  });
});
