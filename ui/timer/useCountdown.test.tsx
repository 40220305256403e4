import { act, renderHook } from '@testing-library/react';
import { StrictMode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useCountdown } from './useCountdown';

describe('useCountdown', () => {
  beforeEach(() => {
    vi.useFakeTimers();
  });
  afterEach(() => {
    vi.useRealTimers();
  });

  it('renders the count as it runs, pauses and resets', () => {
    const { result } = renderHook(() => useCountdown(1500), { wrapper: StrictMode });
    expect(result.current).toMatchObject({ timeLeft: 1500, progress: 0, isRunning: false });
    expect(result.current.formatTime(result.current.timeLeft)).toBe('25:00');

    act(() => result.current.startTimer());
    act(() => vi.advanceTimersByTime(3000));
    expect(result.current).toMatchObject({ timeLeft: 1497, progress: 0.2, isRunning: true });

    act(() => result.current.pauseTimer());
    act(() => vi.advanceTimersByTime(3000));
    expect(result.current).toMatchObject({ timeLeft: 1497, isRunning: false });

    act(() => result.current.setTimer(90));
    expect(result.current.timeLeft).toBe(90);
    act(() => result.current.resetTimer());
    expect(result.current).toMatchObject({ timeLeft: 1500, progress: 0, isRunning: false });
  });

  it('restarts from a new initial time given on a later render, keeping a running tick', () => {
    const { result, rerender } = renderHook(({ length }) => useCountdown(length), { initialProps: { length: 1500 } });
    act(() => result.current.startTimer());
    act(() => vi.advanceTimersByTime(2000));

    rerender({ length: 300 });
    expect(result.current).toMatchObject({ timeLeft: 300, progress: 0, isRunning: true });
    act(() => vi.advanceTimersByTime(1000));
    expect(result.current.timeLeft).toBe(299);
  });

  it("applies a jump made in the same handler that changes the initial time, in the owner's order", () => {
    // An owner that jumps with setTimer and then changes its state for initialTime: the change
    // arrives after the render, so the count ends up at the new length with the new reference.
    const { result, rerender } = renderHook(({ length }) => useCountdown(length), { initialProps: { length: 1500 } });
    act(() => {
      result.current.setTimer(300);
      rerender({ length: 300 });
    });
    act(() => result.current.startTimer());
    act(() => vi.advanceTimersByTime(1000));
    expect(result.current.timeLeft).toBe(299);
    expect(result.current.progress).toBeCloseTo((1 / 300) * 100, 10);
  });

  it('removes the tick when the component goes away', () => {
    const { result, unmount } = renderHook(() => useCountdown(60));
    act(() => result.current.startTimer());
    expect(vi.getTimerCount()).toBe(1);
    unmount();
    expect(vi.getTimerCount()).toBe(0);
  });
});
