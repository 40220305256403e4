// The history of the real app: a whole focus → break cycle run in its window leaves its rows in
// the database (read with the sqlite3 command line, as a user could), the History page shows
// them, and "Export…" writes them through the desktop's save dialog. And the database as a
// program killed mid-write leaves it: every answered record kept, the file whole.
import { existsSync, mkdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { run, startProcess } from '../shared/processes';
import { waitFor } from '../shared/wait';
import { DrivenApp } from './harness/app';
import { invoke } from './harness/bridge';
import { showView } from './harness/navigation';
import { createScratchHome, type ScratchHome } from './harness/scratch-home';
import { findWindow, screenshotWhenDrawn } from './harness/x11';

describe('the history of breaks in the real app', () => {
  let home: ScratchHome;
  let app: DrivenApp | undefined;
  const database = () => join(home.env.XDG_DATA_HOME!, 'com.stillwander.app', 'history.sqlite3');
  const sqlite = async (sql: string) => (await run('sqlite3', [database(), sql], home.env)).trim();

  beforeEach(() => {
    home = createScratchHome();
    home.completeOnboarding();
  });
  afterEach(async ({ task }) => {
    if (task.result?.state === 'fail') console.error(`--- driver and app output ---\n${app?.output()}`);
    await app?.close();
    app = undefined;
    home.remove();
  });
  /** The events in the file as `what|break type|planned|actual`, in the order recorded. */
  const recordedEvents = async () =>
    existsSync(database())
      ? (await sqlite(`SELECT what, coalesce(break_type, ''), planned_seconds, actual_seconds FROM events ORDER BY id`))
          .split('\n')
          .filter(Boolean)
      : [];
  const waitForEvents = (count: number) =>
    waitFor(
      `${count} events in the file`,
      async () => {
        const events = await recordedEvents();
        if (events.length >= count) return events;
        throw new Error(`the file has ${JSON.stringify(events)}`);
      },
      30_000,
      100,
    );
  const button = (label: string) => `//button[normalize-space()='${label}']`;
  const press = async (label: string) =>
    app!.session.click(await waitFor(`the button "${label}"`, () => app!.session.findElement(button(label)), 20_000));
  const figure = async (term: string) =>
    app!.session.elementText(
      await waitFor(`the figure "${term}"`, () =>
        app!.session.findElement(`//dt[normalize-space()='${term}']/following-sibling::dd`),
      ),
    );

  it('records a working session as it goes, shows it on the History page and exports it as CSV', async () => {
    // Two-second phases, the break taken by hand; a long snooze so that nothing more comes due.
    home.storeSettings({
      focusDuration: 2,
      breakDuration: 2,
      snoozeDuration: 600,
      autoBreak: false,
      autoFocus: false,
      breaks: { back: true, wrist: false, eyes: false },
    });
    app = await DrivenApp.start(home);

    await press('Start');
    expect(await waitForEvents(1)).toEqual(['focus-completed||2|2']);
    await press('Start Break');
    await press('Start Focus'); // there once the break is over
    // The next break comes due after the second focus. (The closing dialog shows the buttons of a
    // break due while it fades out, so the test waits for the focus to end before it looks.)
    await waitForEvents(4);
    await press('Snooze');
    expect(await waitForEvents(5)).toEqual([
      'focus-completed||2|2',
      'break-started|back|2|0',
      'break-completed|back|2|2',
      'focus-completed||2|2',
      'break-snoozed|back|2|0',
    ]);

    // Leaving the timer ends the snooze's focus, cut short.
    await showView(app.session, 'History');
    const [cancelled] = (await waitForEvents(6)).slice(5);
    expect(cancelled).toMatch(/^focus-cancelled\|\|600\|\d+$/);
    expect(await figure('Breaks taken')).toBe('1');
    expect(await figure('Skipped')).toBe('0');
    expect(await figure('Snoozed')).toBe('1');
    expect(await figure('Streak')).toBe('1 day');
    // Beside the open sidebar of an 800-pixel window, nothing of the page reaches past its edge.
    expect(
      await app.session.executeAsync('arguments[0](document.querySelector("main").getBoundingClientRect().right)'),
    ).toBeLessThanOrEqual(800);
    const window = await findWindow(home.env, 'Stillwander');
    await screenshotWhenDrawn(home.env, 'history-page', window.id);

    // "Export…" asks for the file in the desktop's save dialog, where the user types its name.
    const exported = join(home.root, 'my breaks.csv');
    await press('Export…');
    const dialog = await findWindow(home.env, 'Export history');
    await run('xdotool', ['windowfocus', '--sync', dialog.id], home.env);
    await run('xdotool', ['key', '--clearmodifiers', 'ctrl+a'], home.env);
    await run('xdotool', ['type', '--delay', '10', exported], home.env);
    await run('xdotool', ['key', 'Return'], home.env);
    await waitFor('the toast', async () =>
      (await app!.session.elementText(await app!.session.findElement('//body'))).includes('Exported 6 events')
        ? true
        : undefined,
    );
    const lines = readFileSync(exported, 'utf8').split('\r\n');
    expect(lines[0]).toBe('when,what,break_type,planned_seconds,actual_seconds');
    expect(lines.slice(1, -1).map((line) => line.replace(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z,/, ''))).toEqual(
      (await recordedEvents()).map((event) => event.replaceAll('|', ',')),
    );
    expect(lines.at(-1)).toBe('');
    expect(statSync(exported).mode & 0o777).toBe(0o600);
  });

  it('shows a week of events truthfully, per day and body area, with the streak', async () => {
    // Days back from today: the back breaks taken, the eye breaks skipped, a wrist break taken as
    // time away. The day three days back has none taken, so the streak is three days.
    const week = [
      { taken: 1, skipped: 0, away: 0 },
      { taken: 2, skipped: 1, away: 0 },
      { taken: 3, skipped: 0, away: 1 },
      { taken: 0, skipped: 1, away: 0 },
      { taken: 5, skipped: 0, away: 0 },
      { taken: 6, skipped: 1, away: 0 },
      { taken: 7, skipped: 0, away: 0 },
    ];
    app = await DrivenApp.start(home);
    for (const [daysBack, day] of week.entries()) {
      // Local noon of that day, as the page's own clock and zone have it.
      const when = await app.session.executeAsync<number>(
        'const d = new Date(); d.setDate(d.getDate() - arguments[0]); d.setHours(12, 0, 0, 0); arguments[1](d.getTime());',
        [daysBack],
      );
      const events = [
        ...Array<object>(day.taken).fill({ what: 'break-completed', breakType: 'back' }),
        ...Array<object>(day.skipped).fill({ what: 'break-skipped', breakType: 'eyes' }),
        ...Array<object>(day.away).fill({ what: 'natural-break', breakType: 'wrist' }),
      ];
      for (const event of events) {
        const reply = await invoke(app.session, 'plugin:history|record', {
          event: { when, plannedSeconds: 300, actualSeconds: 300, ...event },
        });
        expect(reply).toEqual({ ok: true, value: null });
      }
    }

    await showView(app.session, 'History');
    expect(await figure('Breaks taken')).toBe('1');
    expect(await figure('Streak')).toBe('3 days');
    await press('Show as table');
    const rows = await app.session.executeAsync<string[][]>(
      `arguments[0]([...document.querySelectorAll('table tbody tr')].map((row) =>
         [...row.querySelectorAll('td')].map((cell) => cell.textContent)))`,
    );
    // Oldest first; taken back, wrists, eyes, then skipped back, wrists, eyes.
    expect(rows).toEqual(week.map(({ taken, skipped, away }) => [taken, away, 0, 0, 0, skipped].map(String)).reverse());
  });

  it('sets a damaged file aside, starts a new one and says so on the History page', async () => {
    mkdirSync(dirname(database()), { recursive: true, mode: 0o700 });
    writeFileSync(database(), 'not a database, whatever the name says'.repeat(200));
    app = await DrivenApp.start(home);
    await showView(app.session, 'History');
    const notice = await waitFor('the notice', () =>
      app!.session.findElement("//*[normalize-space()='The history file was damaged']/ancestor::*[@data-slot='card']"),
    );
    const aside = (await app.session.elementText(notice)).match(/history\.sqlite3\.corrupt-\d{8}T\d{6}Z/)?.[0];
    expect(aside).toBeDefined();
    expect(readFileSync(join(dirname(database()), aside!), 'utf8')).toMatch(/^not a database/);
    expect(await sqlite('PRAGMA integrity_check')).toBe('ok');
  });

  // Records event after event, four in flight at a time, from the page as the UI sends them; the
  // page counts the answers. Events are numbered by their `when`, base + 1, base + 2 …, in the order sent.
  const RECORD_ENDLESSLY = `
    const [base, done] = arguments;
    window.recordsAnswered = 0;
    let next = 1;
    const send = () => {
      const id = 1_000_000 + next;
      const event = { when: base + next++, what: 'break-completed', breakType: 'back', plannedSeconds: 300, actualSeconds: 300 };
      document.dispatchEvent(new CustomEvent('stillwander:invoke', {
        detail: JSON.stringify({ id, cmd: 'plugin:history|record', args: { event } }),
      }));
    };
    document.addEventListener('stillwander:reply', (message) => {
      const reply = JSON.parse(message.detail);
      if (reply.id < 1_000_000) return;
      if (!reply.ok) { window.recordFailure = reply.error; return; }
      window.recordsAnswered += 1;
      send();
    });
    for (let i = 0; i < 4; i++) send();
    done(null);
  `;
  const answeredSoFar = (session: DrivenApp['session']) =>
    session.executeAsync<number>('arguments[0](window.recordsAnswered)');

  it('keeps every answered record and a whole file when killed in the middle of writing', async () => {
    app = await DrivenApp.start(home);
    const base = Date.now();
    await app.session.executeAsync(RECORD_ENDLESSLY, [base]);
    const answered = await waitFor('40 records answered', async () => {
      const count = await answeredSoFar(app!.session);
      return count >= 40 ? count : undefined;
    });
    process.kill(app.pid(), 'SIGKILL');
    expect(await app.exitStatus()).toBe(128 + 9);
    await app.close();
    app = undefined;

    expect(await sqlite('PRAGMA integrity_check')).toBe('ok');
    // Committed in the order sent: the file holds events 1 … n, every answered one among them.
    const [count, first, last] = (
      await sqlite(`SELECT count(*), min("when") - ${base}, max("when") - ${base} FROM events`)
    )
      .split('|')
      .map(Number);
    expect(count).toBeGreaterThanOrEqual(answered);
    expect([first, last]).toEqual([1, count]);

    // The next start takes the file as it is: nothing moved aside, the events all there.
    app = await DrivenApp.start(home);
    const summary = await invoke(app.session, 'plugin:history|summary', {
      from: base,
      to: base + 86_400_000,
      bucket: 'day',
    });
    if (!summary.ok) throw new Error(summary.error);
    const { rows, movedAside } = summary.value as { rows: { count: number }[]; movedAside: string | null };
    expect(movedAside).toBeNull();
    expect(rows.reduce((sum, row) => sum + row.count, 0)).toBe(count);
  });

  // A session manager kills a program that takes more than a few seconds to end; each record
  // queued against a file another program keeps locked would otherwise wait 5 s for the lock.
  it('ends within the deadline on SIGTERM with records queued against a file another program locks', async () => {
    app = await DrivenApp.start(home);
    const first = await invoke(app.session, 'plugin:history|record', {
      event: { when: Date.now(), what: 'focus-completed', breakType: null, plannedSeconds: 1, actualSeconds: 1 },
    });
    expect(first).toEqual({ ok: true, value: null });
    const holder = startProcess('sqlite3', [database()], { env: home.env, input: true });
    try {
      holder.write(
        'BEGIN IMMEDIATE;\nINSERT INTO events ("when", what, planned_seconds, actual_seconds) VALUES (0, \'theirs\', 0, 0);\n' +
          "SELECT 'locked';\n",
      );
      await waitFor('the lock', async () => (holder.stdout().includes('locked') ? true : undefined));
      await app.session.executeAsync(
        `const done = arguments[0];
         for (let id = 1; id <= 6; id++) {
           const event = { when: Date.now(), what: 'break-completed', breakType: 'back', plannedSeconds: 1, actualSeconds: 1 };
           document.dispatchEvent(new CustomEvent('stillwander:invoke', {
             detail: JSON.stringify({ id, cmd: 'plugin:history|record', args: { event } }),
           }));
         }
         done(null);`,
      );
      // Calls are taken in the order sent: once this one is answered, the six are queued.
      expect((await invoke(app.session, 'plugin:app|name')).ok).toBe(true);

      const signalled = Date.now();
      process.kill(app.pid(), 'SIGTERM');
      expect(await app.exitStatus()).toBe(0);
      // The deadline's own line says the flush gave up on the queue. The time only shows that the
      // exit did not wait out each queued call's wait for the lock (6 × 5 s), with room for a
      // busy machine to be slow at ending a process.
      expect(app.output()).toContain('Stillwander: the history did not finish in time; 6 of its calls were dropped');
      expect(Date.now() - signalled).toBeLessThan(15_000);
    } finally {
      await holder.end();
    }
    expect(await sqlite('SELECT count(*) FROM events')).toBe('1');
  });
});
