import { useCallback, useEffect, useMemo, useState, useSyncExternalStore } from 'react';
import { Countdown, type CountdownClock, type CountdownState } from './Countdown';
import { formatTime } from '../components/formatTime';

export interface CountdownControls extends CountdownState {
  startTimer(): void;
  pauseTimer(): void;
  resetTimer(): void;
  setTimer(seconds: number): void;
  formatTime(seconds: number): string;
}

/**
 * One `Countdown` for the lifetime of the calling component. A changed `initialTime` is handed
 * to the countdown after the render that brought it, which restarts the count from the new
 * length; leaving the page removes the tick.
 */
export function useCountdown(initialTime: number, clock?: CountdownClock): CountdownControls {
  const [countdown] = useState(() => new Countdown(initialTime, clock));

  useEffect(() => countdown.setInitialTime(initialTime), [countdown, initialTime]);
  // Pausing is all that discarding needs: without its tick the countdown never fires again.
  useEffect(() => () => countdown.pauseTimer(), [countdown]);

  const subscribe = useCallback((onChange: () => void) => countdown.subscribe(onChange), [countdown]);
  const state = useSyncExternalStore(subscribe, () => countdown.state);
  const controls = useMemo(
    () => ({
      startTimer: () => countdown.startTimer(),
      pauseTimer: () => countdown.pauseTimer(),
      resetTimer: () => countdown.resetTimer(),
      setTimer: (seconds: number) => countdown.setTimer(seconds),
      formatTime,
    }),
    [countdown],
  );
  return { ...state, ...controls };
}
