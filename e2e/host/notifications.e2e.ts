// Toasts of the real app through a notification server on the test's private bus: what reaches
// the server, a pressed button reaching the page as `notification-action` (only when the server
// that showed the toast signals it), a toast withdrawn, a toast the server takes late, the page's notification
// permission, and the app without any server.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { projectVersion } from '../shared/projectVersion';
import { waitFor } from '../shared/wait';
import { DrivenApp } from './harness/app';
import { invoke } from './harness/bridge';
import { forgeAction, NotificationServer } from './harness/notification-server';
import { createScratchHome, type ScratchHome } from './harness/scratch-home';

const breakToast = {
  title: 'Tom & <Jerry>',
  body: 'Stretch & look <away>',
  duration: 'long',
  sound: 'reminder',
  buttons: [
    ['Take Break', 'take_break_action'],
    ['Snooze 5 min', 'snooze_action'],
  ],
};

// Listens to `notification-action` through the bridge the way the UI does (once per page), and
// keeps every payload from now on in the page for the test to read.
const LISTEN_FOR_ACTIONS = `
  const done = arguments[arguments.length - 1];
  window.__actions = [];
  if (window.__listening) return done(true);
  window.__listening = true;
  document.addEventListener('stillwander:message', (event) => {
    const message = JSON.parse(event.detail);
    if (message.event === 'notification-action') window.__actions.push(message.payload);
  });
  const id = 'actions-test';
  document.addEventListener('stillwander:reply', (event) => {
    if (JSON.parse(event.detail).id === id) done(true);
  });
  document.dispatchEvent(new CustomEvent('stillwander:invoke', {
    detail: JSON.stringify({ id, cmd: 'plugin:event|listen', args: { event: 'notification-action' } }),
  }));
`;
const READ_ACTIONS = 'arguments[arguments.length - 1](window.__actions);';
const PERMISSION = 'arguments[arguments.length - 1](Notification.permission);';
const REQUEST_PERMISSION = `
  const done = arguments[arguments.length - 1];
  Notification.requestPermission().then(done, (error) => done('failed: ' + error));
`;

// The host answers the id the server gave the toast.
const shown = { ok: true, value: expect.any(Number) };
const timedOut = { ok: false, error: 'Failed to show notification: Timeout was reached' };

/** The presses the page has received since it last started listening, once there is one. */
/** The presses the page has had, once there are at least `count`. */
async function pressesSeen(app: DrivenApp, count = 1): Promise<string[]> {
  return waitFor(`${count} pressed button(s) in the page`, async () => {
    const seen = await app.session.executeAsync<string[]>(READ_ACTIONS);
    return seen.length >= count ? seen : undefined;
  });
}

async function settledPermission(app: DrivenApp): Promise<string> {
  return waitFor('the host to answer the notification permission', async () => {
    const permission = await app.session.executeAsync<string>(PERMISSION);
    return permission === 'default' ? undefined : permission;
  });
}

describe('notifications with a server on the bus', () => {
  let home: ScratchHome;
  let server: NotificationServer;
  let app: DrivenApp;

  beforeAll(async () => {
    home = createScratchHome();
    home.completeOnboarding();
    server = await NotificationServer.start(home.env);
    app = await DrivenApp.start(home);
  });
  afterAll(async () => {
    await app?.close();
    await server?.end();
    home?.remove();
  });

  it('grants the page notification permission', async () => {
    expect(await settledPermission(app)).toBe('granted');
    expect(await app.session.executeAsync(REQUEST_PERMISSION)).toBe('granted');
  });

  it('shows a toast with two buttons with the mapped summary, body, actions and hints', async () => {
    expect(await invoke(app.session, 'send_custom_notification', breakToast)).toEqual(shown);
    expect(server.received().at(-1)?.notify).toEqual({
      app_name: 'Stillwander',
      replaces_id: 0,
      app_icon: 'com.stillwander.app',
      summary: 'Tom & <Jerry>',
      // This server reads markup in the body, so the text is escaped to be shown as written.
      body: 'Stretch &amp; look &lt;away&gt;',
      actions: ['stillwander:take_break_action', 'Take Break', 'stillwander:snooze_action', 'Snooze 5 min'],
      hints: { 'desktop-entry': 'com.stillwander.app', 'sound-name': 'alarm-clock-elapsed' },
      expire_timeout: 25000,
    });
  });

  it('delivers a pressed button as notification-action, and nothing for a body click or a foreign toast', async () => {
    expect(await app.session.executeAsync(LISTEN_FOR_ACTIONS)).toBe(true);
    expect(await invoke(app.session, 'send_custom_notification', { ...breakToast, duration: 'short' })).toEqual(shown);
    const ours = server.received().at(-1)!;
    expect(ours.notify.expire_timeout).toBe(-1);

    await server.invokeAction(ours.id, 'default');
    await server.invokeAction(ours.id, 'take_break_action'); // not under our prefix: not a button of ours
    await server.invokeAction(ours.id + 1000, 'stillwander:snooze_action');
    await server.invokeAction(ours.id, 'stillwander:take_break_action');
    // Signals arrive in the order they were sent: once the last is in, the others were handled.
    expect(await pressesSeen(app)).toEqual(['take_break_action']);
  });

  it('delivers a button whose identifier is "default", which a body click is not', async () => {
    expect(await app.session.executeAsync(LISTEN_FOR_ACTIONS)).toBe(true);
    const buttons = [
      ['Default', 'default'],
      ['Other', 'other'],
    ];
    expect(await invoke(app.session, 'send_custom_notification', { ...breakToast, buttons })).toEqual(shown);
    const ours = server.received().at(-1)!;
    expect(ours.notify.actions).toEqual(['stillwander:default', 'Default', 'stillwander:other', 'Other']);

    await server.invokeAction(ours.id, 'default');
    await server.invokeAction(ours.id, 'stillwander:other');
    expect(await pressesSeen(app)).toEqual(['other']);
    await server.invokeAction(ours.id, 'stillwander:default');
    expect(await pressesSeen(app, 2)).toEqual(['other', 'default']);
  });

  it('ignores a press of one of its toasts that another connection signals', async () => {
    expect(await app.session.executeAsync(LISTEN_FOR_ACTIONS)).toBe(true);
    expect(await invoke(app.session, 'send_custom_notification', breakToast)).toEqual(shown);
    const ours = server.received().at(-1)!;

    await forgeAction(home.env, ours.id, 'stillwander:take_break_action');
    await server.invokeAction(ours.id, 'stillwander:snooze_action');
    expect(await pressesSeen(app)).toEqual(['snooze_action']);
  });

  it('withdraws a toast by its id: the server closes it, and a press of it signalled later does nothing', async () => {
    expect(await app.session.executeAsync(LISTEN_FOR_ACTIONS)).toBe(true);
    const first = await invoke(app.session, 'send_custom_notification', breakToast);
    expect(first).toEqual({ ok: true, value: server.received().at(-1)!.id });
    expect(await invoke(app.session, 'send_custom_notification', breakToast)).toEqual(shown);
    const second = server.received().at(-1)!.id;
    const withdrawn = Number(first.ok && first.value);

    const done = { ok: true, value: null };
    expect(await invoke(app.session, 'plugin:notification|withdraw', { id: withdrawn })).toEqual(done);
    // Not one of ours: another program's notification is never closed.
    expect(await invoke(app.session, 'plugin:notification|withdraw', { id: second + 1000 })).toEqual(done);
    expect(await invoke(app.session, 'plugin:notification|withdraw', { id: -1 })).toEqual({
      ok: false,
      error: 'Command plugin:notification|withdraw: argument `id` is out of range',
    });
    await waitFor('the toast to be closed', async () => (server.closed().length > 0 ? true : undefined));

    await server.invokeAction(withdrawn, 'stillwander:snooze_action');
    await server.invokeAction(second, 'stillwander:take_break_action');
    expect(await pressesSeen(app)).toEqual(['take_break_action']);
    expect(server.closed()).toEqual([withdrawn]);
  });

  it('fails the toast when the server refuses it, and keeps answering', async () => {
    await server.answerNotify('error');
    try {
      expect(await invoke(app.session, 'send_custom_notification', breakToast)).toEqual({
        ok: false,
        error: 'Failed to show notification: GDBus.Error:org.freedesktop.DBus.Error.Failed: refused by the test',
      });
      expect(await invoke(app.session, 'plugin:app|version')).toEqual({ ok: true, value: projectVersion });
    } finally {
      await server.answerNotify('id');
    }
  });

  it('fails a toast the server takes too long to show, yet keeps its buttons once it is shown', async () => {
    expect(await app.session.executeAsync(LISTEN_FOR_ACTIONS)).toBe(true);
    await server.answerNotify('hold');
    try {
      expect(await invoke(app.session, 'send_custom_notification', breakToast)).toEqual(timedOut);
      expect(await invoke(app.session, 'plugin:app|version')).toEqual({ ok: true, value: projectVersion });
    } finally {
      await server.answerNotify('id');
    }
    const [late] = await server.answerHeld();

    await server.invokeAction(late!.id, 'stillwander:take_break_action');
    expect(await pressesSeen(app)).toEqual(['take_break_action']);
  });

  // Last here: it replaces the server the tests above share.
  it('forgets the toasts of a server that was replaced, and takes presses of the new one', async () => {
    expect(await app.session.executeAsync(LISTEN_FOR_ACTIONS)).toBe(true);
    for (const _ of [1, 2]) expect(await invoke(app.session, 'send_custom_notification', breakToast)).toEqual(shown);
    // Asked once, for all the toasts of all the tests above.
    expect(server.capabilityQuestions()).toBe(1);
    const stale = server.received().at(-1)!.id;
    await server.end();
    // A server that shows the body as plain text.
    server = await NotificationServer.start(home.env, ['actions', 'body']);
    // The first toast's answer comes after the bus told the host of the new owner; the second is
    // worded for that owner, asked once.
    for (const _ of [1, 2]) expect(await invoke(app.session, 'send_custom_notification', breakToast)).toEqual(shown);
    expect(server.received().at(-1)!.notify.body).toBe('Stretch & look <away>');
    expect(server.capabilityQuestions()).toBe(1);
    const fresh = server.received().at(-1)!.id;
    expect(fresh).toBeLessThan(stale); // the new server numbers from 1, the old one got further

    await server.invokeAction(stale, 'stillwander:take_break_action');
    await server.invokeAction(fresh, 'stillwander:snooze_action');
    expect(await pressesSeen(app)).toEqual(['snooze_action']);
  });
});

describe('notifications without a server on the bus', () => {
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

  it('denies the page notification permission', async () => {
    expect(await settledPermission(app)).toBe('denied');
  });

  it('fails the toast with the system error and keeps answering', async () => {
    const reply = await invoke(app.session, 'send_custom_notification', breakToast);
    expect(reply).toEqual({
      ok: false,
      error: expect.stringMatching(/^Failed to show notification: .*org\.freedesktop\.Notifications/),
    });
    expect(await invoke(app.session, 'plugin:app|version')).toEqual({ ok: true, value: projectVersion });
  });
});
