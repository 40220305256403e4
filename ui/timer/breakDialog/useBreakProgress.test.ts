import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { BreakType } from '../../settings';
import { useBreakProgress, type BreakProgressInputs } from './useBreakProgress';

const closed: BreakProgressInputs = { isOpen: false, breakType: 'back', isBreakActive: false };
const beforeBreak: BreakProgressInputs = { isOpen: true, breakType: 'back', isBreakActive: false };
const duringBreak: BreakProgressInputs = { isOpen: true, breakType: 'back', isBreakActive: true };

function renderProgress(initialProps: BreakProgressInputs) {
  const hook = renderHook(useBreakProgress, { initialProps, reactStrictMode: true });
  const seconds = (s: number) => act(() => vi.advanceTimersByTime(s * 1000));
  const step = () => hook.result.current.stepIndex;
  const message = () => hook.result.current.messageIndex;
  return { ...hook, seconds, step, message };
}

describe('useBreakProgress', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('moves on every 30 s of a running break and stays at the last exercise', () => {
    const { rerender, seconds, step } = renderProgress(beforeBreak);
    rerender(duringBreak);
    seconds(29.999);
    expect(step()).toBe(0);
    seconds(0.001);
    expect(step()).toBe(1);
    seconds(30);
    expect(step()).toBe(2);
    seconds(30);
    expect(step()).toBe(2);
    seconds(600);
    expect(step()).toBe(2);
  });

  it('stands still before the break starts, however long the dialog stays open', () => {
    const { seconds, step, message } = renderProgress(beforeBreak);
    seconds(3600);
    expect([step(), message()]).toEqual([0, 0]);
  });

  it('a step by hand stops the advance until the dialog closes; the next opening advances again', () => {
    const { rerender, result, seconds, step } = renderProgress(duringBreak);
    seconds(10);
    act(() => result.current.stepForward());
    expect(step()).toBe(1);
    seconds(300);
    expect(step()).toBe(1);

    rerender(closed);
    expect(step()).toBe(0);
    rerender(duringBreak);
    seconds(30);
    expect(step()).toBe(1);
  });

  it('steps taken before the start hold: the break starts there and does not advance', () => {
    const { rerender, result, seconds, step } = renderProgress(beforeBreak);
    act(() => result.current.stepForward());
    act(() => result.current.stepForward());
    act(() => result.current.stepBack());
    rerender(duringBreak);
    expect(step()).toBe(1);
    seconds(120);
    expect(step()).toBe(1);
  });

  it('keeps manual steps within the exercises', () => {
    const { result, step } = renderProgress(beforeBreak);
    act(() => result.current.stepBack());
    expect(step()).toBe(0);
    for (let i = 0; i < 5; i++) act(() => result.current.stepForward());
    expect(step()).toBe(2);
  });

  it('restarts the full wait when the break type changes', () => {
    const { rerender, seconds, step } = renderProgress(duringBreak);
    seconds(20);
    rerender({ ...duringBreak, breakType: 'eyes' });
    seconds(20);
    expect(step()).toBe(0);
    seconds(10);
    expect(step()).toBe(1);
  });

  it.each<[BreakType, number[]]>([
    ['back', [0, 1, 0, 1]],
    ['wrist', [0, 1, 2, 0]],
    ['eyes', [0, 1, 2, 0]],
  ])('rotates the %s messages every 5 s during the break', (breakType, expected) => {
    const { seconds, message } = renderProgress({ ...duringBreak, breakType });
    const seen = [message()];
    for (let i = 1; i < expected.length; i++) {
      seconds(4.999);
      expect(message()).toBe(seen[i - 1]);
      seconds(0.001);
      seen.push(message());
    }
    expect(seen).toEqual(expected);
  });

  it('stops rotating when the break ends without going back to the first message', () => {
    const { rerender, seconds, message } = renderProgress({ ...duringBreak, breakType: 'eyes' });
    seconds(10);
    rerender({ ...beforeBreak, breakType: 'eyes' });
    seconds(60);
    expect(message()).toBe(2);
    // A new start rotates afresh: five full seconds from the start, not from the last change.
    rerender({ ...duringBreak, breakType: 'eyes' });
    seconds(4.999);
    expect(message()).toBe(2);
    seconds(0.001);
    expect(message()).toBe(0);
  });

  it('closing returns to the first exercise and message and runs no timers while closed', () => {
    const { rerender, seconds, step, message } = renderProgress({ ...duringBreak, breakType: 'wrist' });
    // Each act renders once at its end, so each wait is let run out in its own.
    for (const s of [30, 30, 5]) seconds(s);
    expect([step(), message()]).toEqual([2, 1]);
    rerender({ ...closed, isBreakActive: true });
    expect([step(), message()]).toEqual([0, 0]);
    seconds(65);
    expect([step(), message()]).toEqual([0, 0]);
    expect(vi.getTimerCount()).toBe(0);
  });
});
