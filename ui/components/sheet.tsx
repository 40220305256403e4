import type { ComponentProps } from 'react';
import { Dialog as SheetPrimitive } from 'radix-ui';
import { cva, type VariantProps } from 'class-variance-authority';
import { cn } from './cn';

/**
 * A panel that slides in from one edge of the window over a black layer at 50 % opacity,
 * taking 500 ms to open and 300 ms to close; for a user who asks for less motion it fades in
 * and out in place instead. It is a modal dialog underneath: focus stays inside, and Escape or
 * a click on the layer closes it.
 */
export function Sheet(props: ComponentProps<typeof SheetPrimitive.Root>) {
  return <SheetPrimitive.Root data-slot="sheet" {...props} />;
}

function SheetOverlay({ className, ...props }: ComponentProps<typeof SheetPrimitive.Overlay>) {
  return (
    <SheetPrimitive.Overlay
      data-slot="sheet-overlay"
      className={cn(
        'fixed inset-0 z-50 bg-black/50 data-[state=closed]:animate-fade-out data-[state=closed]:duration-300 data-[state=open]:animate-fade-in data-[state=open]:duration-500',
        className,
      )}
      {...props}
    />
  );
}

const sheetVariants = cva(
  [
    'fixed z-50 flex flex-col gap-4 bg-background shadow-lg outline-none data-[state=closed]:duration-300 data-[state=open]:duration-500',
    'motion-reduce:data-[state=closed]:animate-fade-out motion-reduce:data-[state=open]:animate-fade-in',
  ],
  {
    variants: {
      side: {
        left: 'inset-y-0 left-0 h-full w-3/4 border-r motion-safe:data-[state=closed]:animate-slide-out-to-left motion-safe:data-[state=open]:animate-slide-in-from-left sm:max-w-sm',
        right:
          'inset-y-0 right-0 h-full w-3/4 border-l motion-safe:data-[state=closed]:animate-slide-out-to-right motion-safe:data-[state=open]:animate-slide-in-from-right sm:max-w-sm',
        top: 'inset-x-0 top-0 h-auto border-b motion-safe:data-[state=closed]:animate-slide-out-to-top motion-safe:data-[state=open]:animate-slide-in-from-top',
        bottom:
          'inset-x-0 bottom-0 h-auto border-t motion-safe:data-[state=closed]:animate-slide-out-to-bottom motion-safe:data-[state=open]:animate-slide-in-from-bottom',
      },
    },
    defaultVariants: { side: 'right' },
  },
);

export type SheetContentProps = ComponentProps<typeof SheetPrimitive.Content> & VariantProps<typeof sheetVariants>;

export function SheetContent({ className, side, children, ...props }: SheetContentProps) {
  return (
    <SheetPrimitive.Portal>
      <SheetOverlay />
      <SheetPrimitive.Content
        data-slot="sheet-content"
        data-side={side ?? 'right'}
        className={cn(sheetVariants({ side }), className)}
        {...props}
      >
        {children}
      </SheetPrimitive.Content>
    </SheetPrimitive.Portal>
  );
}

export function SheetHeader({ className, ...props }: ComponentProps<'div'>) {
  return <div data-slot="sheet-header" className={cn('flex flex-col gap-1.5 p-4', className)} {...props} />;
}

export function SheetTitle({ className, ...props }: ComponentProps<typeof SheetPrimitive.Title>) {
  return (
    <SheetPrimitive.Title
      data-slot="sheet-title"
      className={cn('font-semibold text-foreground', className)}
      {...props}
    />
  );
}

export function SheetDescription({ className, ...props }: ComponentProps<typeof SheetPrimitive.Description>) {
  return (
    <SheetPrimitive.Description
      data-slot="sheet-description"
      className={cn('text-sm text-muted-foreground', className)}
      {...props}
    />
  );
}
