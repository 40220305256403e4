import { cn } from '../../components/cn';
import { TITLE_TIMING, TITLE_WORDS } from './titleWords';
import { useTypewriter } from './useTypewriter';

/** The header's title, typing its words in turn. */
export function AnimatedTitle({ className }: { className?: string }) {
  const text = useTypewriter(TITLE_WORDS, TITLE_TIMING);
  return (
    <h1 className={cn('min-h-8 truncate text-center text-2xl font-bold tracking-tight text-primary', className)}>
      {text}
    </h1>
  );
}
