import type { ComponentProps } from 'react';
import { Progress as ProgressPrimitive } from 'radix-ui';
import { cn } from './cn';

/**
 * A horizontal progress bar for `value` out of 100 (role "progressbar"). With `animated` (the
 * default) the bar glides to a new value, unless the system asks for reduced motion; without, it
 * is drawn there at once.
 */
export function Progress({
  className,
  value,
  animated = true,
  ...props
}: ComponentProps<typeof ProgressPrimitive.Root> & { animated?: boolean }) {
  // A count that overshoots (a server sending more than it announced) fills the bar, no more.
  const shown = value == null ? value : Math.min(Math.max(value, 0), 100);
  return (
    <ProgressPrimitive.Root
      data-slot="progress"
      value={shown}
      className={cn('relative h-2 w-full overflow-hidden rounded-full bg-primary/20', className)}
      {...props}
    >
      {/* Cut to length by a clip path, which only repaints: a transform or a width would lay the bar
          out again, and without compositing the web view then lays out and repaints the whole
          window whenever anything else changes in the same frame (the countdown's digits). */}
      <ProgressPrimitive.Indicator
        data-slot="progress-indicator"
        className={cn('h-full w-full bg-primary', animated && 'transition-[clip-path] motion-reduce:transition-none')}
        style={{ clipPath: `inset(0 ${100 - (shown ?? 0)}% 0 0)` }}
      />
    </ProgressPrimitive.Root>
  );
}
