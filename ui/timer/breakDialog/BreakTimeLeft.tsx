import { createContext, use, useLayoutEffect, useRef } from 'react';
import { formatTime } from '../../components/formatTime';
import { usePrefersReducedMotion } from '../../components/usePrefersReducedMotion';

/**
 * The break's remaining seconds. The dialog hands them down through this context rather than
 * as props, so the tick each second renders this one reader and none of the (memoised) panel.
 */
export const TimeLeftContext = createContext(0);

const SETTLE: Keyframe[] = [{ transform: 'scale(1.1)' }, { transform: 'scale(1)' }];
const SETTLE_TIMING: KeyframeAnimationOptions = { duration: 300, easing: 'ease-out' };

/** The remaining break time as M:SS; each new value appears a little larger and settles. */
export function BreakTimeLeft() {
  const timeLeft = use(TimeLeftContext);
  const reduceMotion = usePrefersReducedMotion();
  const box = useRef<HTMLParagraphElement>(null);
  const shown = useRef(timeLeft);

  useLayoutEffect(() => {
    if (shown.current === timeLeft) return;
    shown.current = timeLeft;
    // Played by the browser, without a render per frame. (A test's bare DOM cannot animate.)
    if (!reduceMotion) box.current?.animate?.(SETTLE, SETTLE_TIMING);
  }, [timeLeft, reduceMotion]);

  // Changes every second: strict containment with a size of its own keeps each change (and the
  // settling) to this box, and the single text child is updated in place, never replaced.
  return (
    <p
      ref={box}
      role="timer"
      aria-label="Break time left"
      className="mx-auto h-10 w-48 text-center text-4xl font-bold tabular-nums text-brand contain-strict"
    >
      {formatTime(timeLeft)}
    </p>
  );
}
