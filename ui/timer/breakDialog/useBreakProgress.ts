import { useCallback, useEffect, useReducer, useState } from 'react';
import type { BreakType } from '../../settings';
import { breakExercises } from '../breakExercises';

/** How often the motivational message changes while a break runs. */
export const MESSAGE_ROTATION_MS = 5000;

interface BreakProgress {
  /** The exercise shown, 0 to the type's number of steps − 1. */
  readonly stepIndex: number;
  /** Whether the exercises move on by themselves; any step by hand turns it off. */
  readonly autoAdvance: boolean;
  /** Counts up with every rotation; read modulo the type's number of messages. */
  readonly messageIndex: number;
}

type ProgressAction =
  | { readonly kind: 'advance'; readonly lastStep: number }
  | { readonly kind: 'step'; readonly by: -1 | 1; readonly lastStep: number }
  | { readonly kind: 'rotate'; readonly messageCount: number }
  | { readonly kind: 'reset' };

const initialProgress: BreakProgress = { stepIndex: 0, autoAdvance: true, messageIndex: 0 };

const clampStep = (index: number, lastStep: number) => Math.min(Math.max(index, 0), lastStep);

function progressReducer(progress: BreakProgress, action: ProgressAction): BreakProgress {
  switch (action.kind) {
    case 'advance':
      // A wait that ends just as the user steps by hand must not step a second time.
      if (!progress.autoAdvance) return progress;
      return { ...progress, stepIndex: clampStep(progress.stepIndex + 1, action.lastStep) };
    case 'step':
      return { ...progress, autoAdvance: false, stepIndex: clampStep(progress.stepIndex + action.by, action.lastStep) };
    case 'rotate':
      return { ...progress, messageIndex: (progress.messageIndex + 1) % action.messageCount };
    case 'reset':
      return initialProgress;
  }
}

export interface BreakProgressInputs {
  isOpen: boolean;
  breakType: BreakType;
  isBreakActive: boolean;
}

export interface BreakProgressView {
  stepIndex: number;
  messageIndex: number;
  /** Manual steps: they stop the automatic advance until the dialog closes. */
  stepBack(): void;
  stepForward(): void;
}

/**
 * Which exercise and which motivational message the break dialog shows. While the break runs
 * the exercise moves on after each step's duration (until the last one, or until the user steps
 * by hand) and the message changes every five seconds. Before the break starts both stand still.
 * Closing the dialog returns everything to the first exercise and message, with the automatic
 * advance on again; a closed dialog runs no timers.
 */
export function useBreakProgress({ isOpen, breakType, isBreakActive }: BreakProgressInputs): BreakProgressView {
  const { steps, motivationalMessages } = breakExercises[breakType];
  const lastStep = steps.length - 1;
  const messageCount = motivationalMessages.length;
  const [progress, dispatch] = useReducer(progressReducer, initialProgress);

  // Reset as the dialog closes, in the same render, so a closed dialog never shows old progress.
  const [wasOpen, setWasOpen] = useState(isOpen);
  if (wasOpen !== isOpen) {
    setWasOpen(isOpen);
    if (!isOpen) dispatch({ kind: 'reset' });
  }

  const { stepIndex, autoAdvance } = progress;
  const running = isOpen && isBreakActive;
  const stepMs = steps[clampStep(stepIndex, lastStep)].duration * 1000;
  const waitsForNextStep = running && autoAdvance && stepIndex < lastStep;
  // A fresh full wait whenever the step or the break type changes (both are dependencies).
  useEffect(() => {
    if (!waitsForNextStep) return;
    const timer = setTimeout(() => dispatch({ kind: 'advance', lastStep }), stepMs);
    return () => clearTimeout(timer);
  }, [waitsForNextStep, stepIndex, breakType, stepMs, lastStep]);

  useEffect(() => {
    if (!running) return;
    const timer = setInterval(() => dispatch({ kind: 'rotate', messageCount }), MESSAGE_ROTATION_MS);
    return () => clearInterval(timer);
  }, [running, messageCount]);

  const stepBack = useCallback(() => dispatch({ kind: 'step', by: -1, lastStep }), [lastStep]);
  const stepForward = useCallback(() => dispatch({ kind: 'step', by: 1, lastStep }), [lastStep]);

  return {
    stepIndex: clampStep(stepIndex, lastStep),
    messageIndex: progress.messageIndex % messageCount,
    stepBack,
    stepForward,
  };
}
