import { act, renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { CLOSE_REQUESTED_EVENT } from '../bridge';
import { installFakeTrayHost } from '../test/fakeTrayHost';
import type { TimerStatus } from './TimerStatus';
import { TrayProvider } from './TrayProvider';
import { useTrayContext } from './useTrayContext';

const status = (timeLeft: number, isPaused: boolean, isBreak: boolean): TimerStatus => ({
  timeLeft,
  nextBreakType: 'eyes',
  isPaused,
  isBreak,
});

afterEach(() => {
  vi.restoreAllMocks();
  document.title = '';
});

describe('TrayProvider', () => {
  it('is required by useTrayContext', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(useTrayContext)).toThrow(new Error('useTrayContext must be used within TrayProvider'));
  });

  it.each([
    [status(1500, true, false), '⏸️ Focus - 25:00 - Stillwander'],
    [status(1499, false, false), '🧐 Focus - 24:59 - Stillwander'],
    [status(299, false, true), '☕ Break - 4:59 - Stillwander'],
    [status(299, true, true), '⏸️ Break - 4:59 - Stillwander'],
    [status(3600, false, false), '🧐 Focus - 60:00 - Stillwander'],
  ])('in a plain browser writes %j into the page title as "%s"', async (published, title) => {
    const { result } = renderHook(useTrayContext, { wrapper: TrayProvider, reactStrictMode: true });
    await act(() => result.current.updateNotifier(published));
    expect(document.title).toBe(title);
    // No window to bring back, and no host to ask (asking would fail).
    await expect(result.current.handleFocusWindow()).resolves.toBeUndefined();
  });

  it('in the host sets up one tray and hides the window once per close request, until it is removed', async () => {
    const { host, tray } = installFakeTrayHost();
    const { unmount } = renderHook(useTrayContext, { wrapper: TrayProvider, reactStrictMode: true });
    await vi.waitFor(() => expect(tray.tooltip).toBe('Stillwander - Ready'));
    expect(tray.created).toHaveLength(1);

    tray.requestClose();
    await vi.waitFor(() => expect(tray.window.visible).toBe(false));
    expect(host.callsTo('plugin:window|hide')).toHaveLength(1);
    expect(host.callsTo('plugin:window|destroy')).toEqual([]);

    unmount();
    await vi.waitFor(() => expect(host.isListening(CLOSE_REQUESTED_EVENT)).toBe(false));
  });
});
