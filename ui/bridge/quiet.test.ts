import { describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../test/fakeHost';
import { getQuietState, onQuietChange, readQuietChange, readQuietState } from './quiet';

const QUIET_STATE = 'plugin:presence|quiet_state';

describe('quiet reports', () => {
  it.each<[unknown, unknown]>([
    [
      { quiet: true, reason: 'do-not-disturb' },
      { quiet: true, reason: 'do-not-disturb' },
    ],
    [
      { quiet: false, reason: 'fullscreen', extra: 1 },
      { quiet: false, reason: 'fullscreen' },
    ],
    [{ quiet: true, reason: 'presenting' }, null],
    [{ quiet: 'true', reason: 'fullscreen' }, null],
    [{ quiet: false, reason: null }, null],
    [{ quiet: true }, null],
    [null, null],
    ['quiet', null],
  ])('reads the event payload %j as %j', (payload, change) => {
    expect(readQuietChange(payload)).toEqual(change);
  });

  it.each<[unknown, unknown]>([
    [
      { quiet: false, reason: null },
      { quiet: false, reason: null },
    ],
    [
      { quiet: true, reason: 'fullscreen' },
      { quiet: true, reason: 'fullscreen' },
    ],
    [
      { quiet: false, reason: 'do-not-disturb' },
      { quiet: false, reason: 'do-not-disturb' },
    ],
    // Quiet for no known reason is not an answer the page can believe.
    [{ quiet: true, reason: null }, null],
    [{ quiet: true, reason: 'meeting' }, null],
    [{ quiet: 1, reason: null }, null],
    [[true], null],
    [null, null],
  ])('reads the answer %j as %j', (answer, state) => {
    expect(readQuietState(answer)).toEqual(state);
  });

  it('asks the host without arguments and warns about an answer it cannot read', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const host = installFakeHost({ [QUIET_STATE]: () => ({ quiet: true, reason: 'fullscreen' }) });
    await expect(getQuietState()).resolves.toEqual({ quiet: true, reason: 'fullscreen' });
    expect(host.callsTo(QUIET_STATE)).toEqual([{}]);

    host.handle(QUIET_STATE, () => ({ quiet: 'yes' }));
    await expect(getQuietState()).resolves.toBeNull();
    expect(warn).toHaveBeenCalledWith('Ignored a malformed quiet state:', { quiet: 'yes' });
    warn.mockRestore();
  });

  it('hands on well-formed events and drops the others with a warning', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const host = installFakeHost();
    const handler = vi.fn();
    const unlisten = await onQuietChange(handler);

    host.emit('quiet', { quiet: true, reason: 'lunch' });
    host.emit('quiet', { quiet: true, reason: 'do-not-disturb' });
    expect(handler.mock.calls).toEqual([[{ quiet: true, reason: 'do-not-disturb' }]]);
    expect(warn).toHaveBeenCalledWith('Ignored a malformed quiet event:', { quiet: true, reason: 'lunch' });
    unlisten();
    warn.mockRestore();
  });
});
