import { act, render, renderHook, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { Toaster } from 'sonner';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../test/fakeHost';
import { handleUpdater } from '../test/fakeUpdaterHost';
import { installFakeWindowMedia } from '../test/fakeWindowMedia';
import { UpdaterProvider } from './UpdaterProvider';
import { useUpdaterContext } from './useUpdaterContext';

const inView = (title: string) =>
  screen.queryAllByText(title, { selector: '[data-title]' }).some((shown) => !shown.closest('[data-removed="true"]'));

describe('UpdaterProvider', () => {
  afterEach(() => vi.useRealTimers());

  it('cannot be used outside its provider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(() => useUpdaterContext())).toThrow(
      'useUpdaterContext must be used within an UpdaterProvider',
    );
    vi.mocked(console.error).mockRestore();
  });

  it('checks once at start and offers a found update for 5 s', async () => {
    vi.useFakeTimers();
    installFakeWindowMedia();
    const host = installFakeHost();
    handleUpdater(host);
    render(
      <>
        <UpdaterProvider />
        <Toaster />
      </>,
      { reactStrictMode: true },
    );
    // Short slices, so the timers that the message area starts on the way run too.
    const advance = async (ms: number) => {
      for (let left = ms; left > 0; left -= 50) await act(() => vi.advanceTimersByTimeAsync(Math.min(50, left)));
    };
    await advance(50);
    expect(inView('New version availabel!')).toBe(true);
    expect(screen.getByText('Version 0.3.0 - Click to update')).toBeInTheDocument();
    expect(host.callsTo('plugin:updater|check')).toHaveLength(1);

    await advance(4900);
    expect(inView('New version availabel!')).toBe(true);
    await advance(300);
    expect(inView('New version availabel!')).toBe(false);
  });

  it('runs the buttons of its messages from the keyboard: "Update", then "Later"', async () => {
    installFakeWindowMedia();
    handleUpdater(installFakeHost());
    const user = userEvent.setup();
    render(
      <>
        <UpdaterProvider />
        <Toaster />
      </>,
    );
    // Pressed with Enter, as after Alt+T and Tab.
    const press = async (name: string) => {
      (await screen.findByRole('button', { name })).focus();
      await user.keyboard('{Enter}');
    };
    await press('Update');
    await screen.findByText('Update ready to install!', { selector: '[data-title]' });
    expect(screen.getByRole('button', { name: 'Install e Restart' })).toBeInTheDocument();
    await press('Later');
    await screen.findByText('Update available on the Settings page', { selector: '[data-title]' });
  });
});
