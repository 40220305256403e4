import { cn } from '../../components/cn';
import { TITLE_TIMING, TITLE_WORDS } from './titleWords';
import { useTypewriter } from './useTypewriter';

/**
 * The header's title, typing its words in turn. Its text changes up to 25 times a second; strict
 * containment (with a height of its own, the line's) makes each change lay out and repaint this box
 * alone instead of the whole page.
 */
export function AnimatedTitle({ className }: { className?: string }) {
  const text = useTypewriter(TITLE_WORDS, TITLE_TIMING);
  return (
    <h1 className={cn('h-8 truncate text-center text-2xl font-bold tracking-tight text-primary contain-strict', className)}>
      {text}
    </h1>
  );
}
