import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { defaultSettings, type Settings } from '../settings';
import { runOnFakeTimers, SessionProviders, sessionSurroundings, settingsStore } from '../test/sessionSurroundings';
import { TimerView } from './TimerView';

function renderView(overrides: Partial<Settings>) {
  const env = sessionSurroundings();
  const store = settingsStore({ ...defaultSettings, ...overrides });
  render(
    <SessionProviders env={env} store={store}>
      <TimerView />
    </SessionProviders>,
  );
  return env;
}

const seconds = (count: number) => act(() => vi.advanceTimersByTime(count * 1000));
const button = (name: string) => screen.queryByRole('button', { name });
const click = (name: string) => act(() => fireEvent.click(screen.getByRole('button', { name })));

describe('TimerView', () => {
  runOnFakeTimers();

  it('starts, offers Cancel while running, keeps counting under the confirmation and cancels to ready', () => {
    renderView({ focusDuration: 60 });
    const timer = screen.getByRole('timer');
    expect(timer).toHaveTextContent('1:00');
    expect(button('Cancel')).toBeNull();

    click('Start');
    seconds(5);
    expect(timer).toHaveTextContent('0:55');
    expect(button('Pause')).toBeInTheDocument();

    click('Cancel');
    expect(screen.getByRole('alertdialog', { name: 'Cancel Session?' })).toBeInTheDocument();
    seconds(2);
    click('No, Continue');
    expect(screen.queryByRole('alertdialog')).toBeNull();
    seconds(1);
    expect(timer).toHaveTextContent('0:52');

    click('Cancel');
    click('Yes, Cancel');
    expect(timer).toHaveTextContent('1:00');
    expect(button('Start')).toBeInTheDocument();
    expect(button('Cancel')).toBeNull();
  });

  it('names what comes next in the last 14 seconds, then opens the break dialog; Skip Break runs a focus', () => {
    const env = renderView({ focusDuration: 30, breakDuration: 300 });
    click('Start');
    seconds(15);
    expect(Number(screen.getByRole('progressbar', { name: 'Elapsed' }).getAttribute('aria-valuenow'))).toBe(50);
    expect(screen.queryByText(/^Next: /)).toBeNull();
    seconds(1);
    // Shown, and told to screen readers once.
    expect(screen.getByText('Next: Healthy wrists, happy typing!', { ignore: '[role=status]' })).toBeInTheDocument();
    expect(screen.getByRole('status')).toHaveTextContent(/^Next: Healthy wrists, happy typing!$/);
    click('Pause');
    expect(screen.queryByText(/^Next: /)).toBeNull();
    expect(screen.getByRole('status')).toHaveTextContent(/^Focus paused$/);
    click('Start');

    seconds(14);
    expect(env.notifications.sendBreakNotification).toHaveBeenCalledWith('wrist');
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    expect(button('Start Break')).toBeInTheDocument();
    click('Skip Break');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByRole('timer')).toHaveTextContent('0:30');
    expect(button('Pause')).toBeInTheDocument();
  });
});
