import { formatTime } from '../../components/formatTime';
import type { BreakSelection, BreakType } from '../../settings';
import type { CountdownState } from '../Countdown';
import { ringColor } from './progressColors';
import { nextBreakType } from './rotation';

/** What the session holds besides the countdown. */
export interface SessionState {
  isPaused: boolean;
  /** False in focus and in a snooze. */
  isBreak: boolean;
  /** The break announced last; the rotation goes on from it. */
  currentBreakType: BreakType;
  /** The length of the current phase, the countdown's reference. */
  initialTime: number;
  isBreakDialogOpen: boolean;
  isCancelDialogOpen: boolean;
  /** The line under the digits while the countdown runs. */
  activityMessage: string;
  nextBreakLabel: string;
  nextFocusLabel: string;
}

/** Everything the timer view and the break dialog draw, computed from the state at one moment. */
export interface SessionView extends SessionState {
  timeLeft: number;
  progress: number;
  /** `timeLeft` as M:SS. */
  time: string;
  nextBreakType: BreakType;
  /** False only while paused with nothing of the phase elapsed: then there is nothing to cancel. */
  isTimerActive: boolean;
  ringColor: string;
  /** The "Next: " line, shown in the last 14 seconds of a running phase; null otherwise. */
  nextLine: string | null;
}

/** Seconds left below which the "Next: " line shows. */
const NEXT_LINE_BELOW = 15;

export function deriveView(state: SessionState, countdown: CountdownState, breaks: BreakSelection): SessionView {
  const { timeLeft, progress, isRunning } = countdown;
  const showNext = !state.isPaused && timeLeft < NEXT_LINE_BELOW;
  return {
    ...state,
    timeLeft,
    progress,
    time: formatTime(timeLeft),
    nextBreakType: nextBreakType(breaks, state.currentBreakType),
    isTimerActive: isRunning || timeLeft < state.initialTime,
    ringColor: ringColor(progress),
    nextLine: showNext ? `Next: ${state.isBreak ? state.nextFocusLabel : state.nextBreakLabel}` : null,
  };
}

/** True when two records of the same type hold the same value in every field either of them has. */
export function sameFields<T extends object>(a: T, b: T): boolean {
  const keys = new Set([...Object.keys(a), ...Object.keys(b)]) as Set<keyof T>;
  return [...keys].every((key) => Object.is(a[key], b[key]));
}
