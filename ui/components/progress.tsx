import type { ComponentProps } from 'react';
import { Progress as ProgressPrimitive } from 'radix-ui';
import { cn } from './cn';

/**
 * A horizontal progress bar for `value` out of 100 (role "progressbar"). With `animated` (the
 * default) the bar glides to a new value; without, it is drawn there at once.
 */
export function Progress({
  className,
  value,
  animated = true,
  ...props
}: ComponentProps<typeof ProgressPrimitive.Root> & { animated?: boolean }) {
  return (
    <ProgressPrimitive.Root
      data-slot="progress"
      value={value}
      className={cn('relative h-2 w-full overflow-hidden rounded-full bg-primary/20', className)}
      {...props}
    >
      <ProgressPrimitive.Indicator
        data-slot="progress-indicator"
        className={cn('h-full w-full flex-1 bg-primary', animated && 'transition-all')}
        style={{ transform: `translateX(-${100 - (value ?? 0)}%)` }}
      />
    </ProgressPrimitive.Root>
  );
}
