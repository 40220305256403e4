import { useEffect, useState } from 'react';

/**
 * Shows the words one after another without end, each whole for `holdMs`, one timer per word.
 * Answers the word to show now.
 */
export function useWordCycle(words: readonly string[], holdMs: number): string {
  const [index, setIndex] = useState(0);

  useEffect(() => {
    if (words.length === 0) return;
    const timer = setTimeout(() => setIndex((current) => (current + 1) % words.length), holdMs);
    return () => clearTimeout(timer);
  }, [index, words, holdMs]);

  return words[index] ?? '';
}
