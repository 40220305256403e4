import { useEffect, useState } from 'react';
import { usePageVisible } from '../../components/usePageVisible';
import { TYPEWRITER_START, typewriterDelay, typewriterStep, typewriterText, type TypewriterTiming } from './typewriter';

/**
 * Types the words one after another without end, one timer per step: each character typed after
 * `typeMs`, a complete word held for `holdMs`, then erased a character per `eraseMs`. While the
 * page is hidden it holds still, and it goes on from the same character (with that step's full
 * wait) once the page shows again. Answers the text to show now.
 */
export function useTypewriter(words: readonly string[], { typeMs, holdMs, eraseMs }: TypewriterTiming): string {
  const [state, setState] = useState(TYPEWRITER_START);
  const isVisible = usePageVisible();

  useEffect(() => {
    if (words.length === 0 || !isVisible) return;
    const delay = typewriterDelay(state, words, { typeMs, holdMs, eraseMs });
    const timer = setTimeout(() => setState((current) => typewriterStep(current, words)), delay);
    return () => clearTimeout(timer);
  }, [state, words, typeMs, holdMs, eraseMs, isVisible]);

  return typewriterText(state, words);
}
