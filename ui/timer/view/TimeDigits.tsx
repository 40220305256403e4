import { useLayoutEffect, useRef } from 'react';
import { usePrefersReducedMotion } from '../../components/usePrefersReducedMotion';
import { dropInKeyframes, dropInTiming } from './dropInFrames';
import { playAnimation } from './playAnimation';

/**
 * The time text in large digits, one box per character. A character that differs from the one
 * shown before at its position drops in from above; the others stay still.
 */
export function TimeDigits({ time }: { time: string }) {
  const line = useRef<HTMLDivElement>(null);
  // Nothing was shown before the first display, so the first text stands still.
  const shown = useRef<string | null>(null);
  const reducedMotion = usePrefersReducedMotion();

  useLayoutEffect(() => {
    const before = shown.current;
    shown.current = time;
    if (before === null || reducedMotion) return;
    const cells = line.current!.children;
    for (let position = 0; position < time.length; position++) {
      if (time[position] !== before[position]) {
        playAnimation(cells[position], dropInKeyframes, dropInTiming);
      }
    }
  }, [time, reducedMotion]);

  // Keyed by position: a tick rewrites the data of the text nodes in place, and only a change of
  // length (10:00 to 9:59) adds or removes a box. The boxes move by transform and opacity alone;
  // the ring's contained box around them keeps each second's work inside it.
  return (
    <div
      ref={line}
      role="timer"
      aria-label={time}
      className="flex h-[3.75rem] text-6xl leading-none font-light tracking-wider tabular-nums text-gray-700 dark:text-gray-200"
    >
      {Array.from(time, (character, position) => (
        <span key={position} className="inline-block" aria-hidden>
          {character}
        </span>
      ))}
    </div>
  );
}
