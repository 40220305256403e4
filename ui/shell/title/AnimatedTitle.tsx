import { useRef } from 'react';
import { cn } from '../../components/cn';
import { usePrefersReducedMotion } from '../../components/usePrefersReducedMotion';
import { TITLE_TIMING, TITLE_WORDS } from './titleWords';
import { useTypewriter } from './useTypewriter';
import { useWordCycle } from './useWordCycle';

type TitleProps = { className?: string };

/**
 * The header's title, typing its words in turn. A user who asks for less motion sees each word
 * whole instead, for as long as a typed word is held. Its text changes up to 25 times a second;
 * strict containment (with a height of its own, the line's) makes each change lay out and repaint
 * this box alone instead of the whole page.
 */
export function AnimatedTitle({ className }: TitleProps) {
  const classes = cn(
    'h-8 truncate text-center text-2xl font-bold tracking-tight text-primary contain-strict',
    className,
  );
  return usePrefersReducedMotion() ? <WholeWordTitle className={classes} /> : <TypedTitle className={classes} />;
}

function TypedTitle({ className }: TitleProps) {
  const heading = useRef<HTMLHeadingElement>(null);
  useTypewriter(heading, TITLE_WORDS, TITLE_TIMING);
  return <h1 ref={heading} className={className} />;
}

function WholeWordTitle({ className }: TitleProps) {
  return <h1 className={className}>{useWordCycle(TITLE_WORDS, TITLE_TIMING.holdMs)}</h1>;
}
