import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from 'vitest';
import { defaultSettings, SettingsProvider } from '../../settings';
import { installFakeWindowMedia } from '../../test/fakeWindowMedia';
import { BreakDialog, type BreakDialogProps } from './index';

function renderDialog(props: Partial<BreakDialogProps> = {}, { autoFocus = true } = {}) {
  localStorage.setItem('preferences.settings', JSON.stringify({ ...defaultSettings, autoFocus }));
  const calls = { onStartBreak: vi.fn(), onSnooze: vi.fn(), onSkip: vi.fn(), onClose: vi.fn() };
  const base: BreakDialogProps = { isOpen: true, breakType: 'back', timeLeft: 300, isBreakActive: false, ...calls };
  const element = (next: Partial<BreakDialogProps>) => (
    <SettingsProvider>
      <button type="button">Behind</button>
      <BreakDialog {...base} {...props} {...next} />
    </SettingsProvider>
  );
  const view = render(element({}), { reactStrictMode: true });
  return { ...view, calls, update: (next: Partial<BreakDialogProps>) => view.rerender(element(next)) };
}

/** Lets the settings' start-up read land. */
const settled = () => act(async () => {});

const actionNames = () =>
  within(screen.getByRole('dialog'))
    .getAllByRole('button')
    .map((button) => button.textContent)
    .filter((name) => !['', 'Close'].includes(name ?? ''));

describe('BreakDialog', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('shows the first exercise of the type, the time as M:SS and the first message', async () => {
    renderDialog({ breakType: 'wrist', timeLeft: 300 });
    await settled();
    const dialog = screen.getByRole('dialog', { name: 'Wrist Flex' });
    // Not a button: a Space or Enter typed just as it opens chooses nothing.
    expect(dialog).toHaveFocus();
    expect(dialog).toHaveAccessibleDescription('Gently bend your wrist up and down');
    expect(within(dialog).getByText('✋')).toBeInTheDocument();
    expect(within(dialog).getByRole('timer')).toHaveTextContent(/^5:00$/);
    expect(within(dialog).getByText('Healthy wrists, happy typing!')).toBeInTheDocument();
    expect(within(dialog).getByText('Step 1 of 3')).toBeInTheDocument();
  });

  it.each<[string, Partial<BreakDialogProps>, boolean, string[], keyof ReturnType<typeof renderDialog>['calls']]>([
    ['before the break', { isBreakActive: false }, true, ['Start Break', 'Snooze', 'Skip Break'], 'onStartBreak'],
    ['during the break', { isBreakActive: true, timeLeft: 42 }, false, ['Return to Work'], 'onSkip'],
    ['at its end, focus not automatic', { isBreakActive: true, timeLeft: 0 }, false, ['Start Focus'], 'onSkip'],
    ['at its end, focus automatic', { isBreakActive: true, timeLeft: 0 }, true, [], 'onSkip'],
  ])('offers the actions of the moment: %s', async (_, props, autoFocus, expected, firstCalls) => {
    const { calls } = renderDialog(props, { autoFocus });
    await settled();
    expect(actionNames()).toEqual(expected);
    if (expected.length === 0) return;
    fireEvent.click(screen.getByRole('button', { name: expected[0] }));
    expect(calls[firstCalls]).toHaveBeenCalledTimes(1);
    expect(Object.values(calls).flatMap((call) => call.mock.calls)).toHaveLength(1);
  });

  it('Snooze snoozes and Skip Break skips', async () => {
    const { calls } = renderDialog();
    await settled();
    fireEvent.click(screen.getByRole('button', { name: 'Snooze' }));
    fireEvent.click(screen.getByRole('button', { name: 'Skip Break' }));
    expect(calls.onSnooze).toHaveBeenCalledTimes(1);
    expect(calls.onSkip).toHaveBeenCalledTimes(1);
    expect(calls.onStartBreak).not.toHaveBeenCalled();
  });

  it('Return to Work says "Back already? 😯" under the pointer at once', async () => {
    // The bubble measures itself; a bare DOM has no layout to observe.
    vi.stubGlobal(
      'ResizeObserver',
      class {
        observe() {}
        unobserve() {}
        disconnect() {}
      },
    );
    renderDialog({ isBreakActive: true, timeLeft: 120 });
    await settled();
    fireEvent.pointerMove(screen.getByRole('button', { name: 'Return to Work' }), { pointerType: 'mouse' });
    // Without any opening delay: only what is due at this very moment runs.
    act(() => vi.advanceTimersByTime(0));
    expect(screen.getByRole('tooltip')).toHaveTextContent('Back already? 😯');
  });

  it.each<[string, Partial<BreakDialogProps>]>([
    ['before the break', { isBreakActive: false }],
    ['during the break', { isBreakActive: true, timeLeft: 30 }],
    ['after the break', { isBreakActive: true, timeLeft: 0 }],
  ])('the close button closes it %s, and only its own buttons do', async (_, props) => {
    const { calls } = renderDialog(props, { autoFocus: false });
    await settled();
    const dialog = screen.getByRole('dialog');
    fireEvent.keyDown(dialog, { key: 'Escape' });
    fireEvent.pointerDown(document.body);
    expect(screen.getByRole('dialog')).toBeInTheDocument();
    expect(calls.onClose).not.toHaveBeenCalled();

    fireEvent.click(within(dialog).getByRole('button', { name: 'Close' }));
    expect(calls.onClose).toHaveBeenCalledTimes(1);
  });

  it('blocks the rest of the window while open and gives it back when closed', async () => {
    const { update } = renderDialog();
    await settled();
    expect(screen.queryByRole('button', { name: 'Behind' })).toBeNull();
    expect(document.body).toHaveStyle({ pointerEvents: 'none' });

    update({ isOpen: false });
    await act(async () => vi.runAllTimersAsync());
    expect(screen.getByRole('button', { name: 'Behind' })).toBeInTheDocument();
    expect(document.body).not.toHaveStyle({ pointerEvents: 'none' });
  });

  it('keeps keys to itself, so window shortcuts do not act behind it', async () => {
    renderDialog();
    await settled();
    const behind = vi.fn();
    window.addEventListener('keydown', behind);
    fireEvent.keyDown(screen.getByRole('button', { name: 'Snooze' }), { key: 'b', ctrlKey: true });
    window.removeEventListener('keydown', behind);
    expect(behind).not.toHaveBeenCalled();
  });

  it('steps by hand with chevrons that are disabled at either end', async () => {
    renderDialog({ breakType: 'eyes' });
    await settled();
    const previous = screen.getByRole('button', { name: 'Previous exercise' });
    const next = screen.getByRole('button', { name: 'Next exercise' });
    expect([previous, next].map((b) => (b as HTMLButtonElement).disabled)).toEqual([true, false]);

    fireEvent.click(next);
    expect(screen.getByRole('dialog', { name: 'Eye Rolls' })).toHaveAccessibleDescription(
      'Roll your eyes in circular motions',
    );
    expect(screen.getByText('Step 2 of 3')).toBeInTheDocument();
    expect([previous, next].map((b) => (b as HTMLButtonElement).disabled)).toEqual([false, false]);

    fireEvent.click(next);
    expect(screen.getByRole('dialog', { name: 'Blink Exercise' })).toBeInTheDocument();
    expect([previous, next].map((b) => (b as HTMLButtonElement).disabled)).toEqual([false, true]);
  });

  it('advances and rotates while the break runs, and opens afresh after closing', async () => {
    const { update } = renderDialog({ breakType: 'back' });
    await settled();
    update({ isBreakActive: true });
    act(() => vi.advanceTimersByTime(35_000));
    expect(screen.getByRole('dialog', { name: 'Shoulder Rolls' })).toBeInTheDocument();
    expect(screen.getByText('Small breaks, big impact on your health')).toBeInTheDocument();

    update({ isOpen: false, isBreakActive: false });
    update({ isOpen: true });
    expect(screen.getByRole('dialog', { name: 'Neck Stretch' })).toBeInTheDocument();
    expect(screen.getByText('Your back will thank you!')).toBeInTheDocument();
  });

  it.each([
    ['with motion', false, 2],
    ['without motion for a user who asks for less', true, 0],
  ])('updates the time in its one text node each second, %s', async (_, prefersReducedMotion, settles) => {
    installFakeWindowMedia({ prefersReducedMotion });
    // Each new value appears larger and settles; the first one comes with the panel's own entrance.
    const animate = vi.fn();
    HTMLElement.prototype.animate = animate;
    onTestFinished(() => {
      delete (HTMLElement.prototype as Partial<HTMLElement>).animate;
    });
    const { update } = renderDialog({ isBreakActive: true, timeLeft: 61 });
    await settled();
    const timer = screen.getByRole('timer');
    const text = timer.firstChild;
    update({ timeLeft: 60 });
    update({ timeLeft: 59 });
    expect(timer.firstChild).toBe(text);
    expect(timer.childNodes).toHaveLength(1);
    expect(timer).toHaveTextContent(/^0:59$/);
    expect(animate).toHaveBeenCalledTimes(settles);
    if (settles) expect(animate.mock.contexts.every((element) => element === timer)).toBe(true);
  });
});
