import { useEffect, useRef } from 'react';

/**
 * Asks the host once per showing of the page and hands the answer to `onAnswer` while the page
 * is still shown. A failure is dropped: the caller's initial value stands. The question is kept
 * across the effect's second run in development, so the host is asked once there too.
 */
export function useAnswerOnShow<T>(ask: () => Promise<T>, onAnswer: (answer: T) => void): void {
  const question = useRef<Promise<T> | null>(null);
  useEffect(() => {
    let shown = true;
    question.current ??= ask();
    question.current.then(
      (answer) => {
        if (shown) onAnswer(answer);
      },
      () => {},
    );
    return () => {
      shown = false;
    };
  }, [ask, onAnswer]);
}
