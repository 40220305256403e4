import { useEffect, useState } from 'react';
import { usePageVisible } from '../../components/usePageVisible';

/**
 * Shows the words one after another without end, each whole for `holdMs`, one timer per word.
 * While the page is hidden it keeps its word, and holds it a full `holdMs` once the page shows
 * again. Answers the word to show now.
 */
export function useWordCycle(words: readonly string[], holdMs: number): string {
  const [index, setIndex] = useState(0);
  const isVisible = usePageVisible();

  useEffect(() => {
    if (words.length === 0 || !isVisible) return;
    const timer = setTimeout(() => setIndex((current) => (current + 1) % words.length), holdMs);
    return () => clearTimeout(timer);
  }, [index, words, holdMs, isVisible]);

  return words[index] ?? '';
}
