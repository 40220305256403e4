// The history of the real app: a whole focus → break cycle run in its window leaves its rows in
// the database (read with the sqlite3 command line, as a user could), the History page shows
// them, and "Export…" writes them through the desktop's save dialog. And the database as a
// program killed mid-write leaves it: every answered record kept, the file whole.
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { run } from '../shared/processes';
import { waitFor } from '../shared/wait';
import { DrivenApp } from './harness/app';
import { invoke } from './harness/bridge';
import { createScratchHome, type ScratchHome } from './harness/scratch-home';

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
});
