import { useEffect, useRef, type RefObject } from 'react';
import { usePageVisible } from '../../components/usePageVisible';
import { typeInto } from './typeInto';
import { TYPEWRITER_START, type TypewriterTiming } from './typewriter';

/**
 * Types the words one after another without end into the element behind `target`, one timer per
 * step: each character typed after `typeMs`, a complete word held for `holdMs`, then erased a
 * character per `eraseMs`. While the page is hidden it holds still, and it goes on from the same
 * character (with that step's full wait) once the page shows again.
 *
 * The text changes up to 25 times a second for as long as the window is open, so it bypasses
 * React and writes into the element itself: a React render per character costs the web view more
 * than drawing the character does.
 */
export function useTypewriter(
  target: RefObject<HTMLElement | null>,
  words: readonly string[],
  { typeMs, holdMs, eraseMs }: TypewriterTiming,
): void {
  const position = useRef(TYPEWRITER_START);
  const isVisible = usePageVisible();

  useEffect(() => {
    const element = target.current;
    if (!element || words.length === 0 || !isVisible) return;
    return typeInto(element, words, { typeMs, holdMs, eraseMs }, position);
  }, [target, words, typeMs, holdMs, eraseMs, isVisible]);
}
