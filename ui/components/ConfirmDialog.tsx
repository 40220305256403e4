import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogTitle } from './dialog';

export interface ConfirmDialogProps {
  open: boolean;
  title: string;
  description: string;
  /** The answer that keeps things as they are; the focus starts on it. */
  keepLabel: string;
  /** The answer that throws something away, drawn in red. */
  confirmLabel: string;
  onConfirm(): void;
  onCancel(): void;
}

// A stray key or a click beside the panel must not decide: only the buttons do.
const keepOpen = (event: Event) => event.preventDefault();

/**
 * Asks before something is thrown away. The dialog has no way of closing itself; it shows while
 * `open` is true, and the two buttons tell the caller the answer. The focus starts on the answer
 * that loses nothing.
 */
export function ConfirmDialog({
  open,
  title,
  description,
  keepLabel,
  confirmLabel,
  onConfirm,
  onCancel,
}: ConfirmDialogProps) {
  return (
    <Dialog open={open}>
      <DialogContent
        role="alertdialog"
        showCloseButton={false}
        onEscapeKeyDown={keepOpen}
        onPointerDownOutside={keepOpen}
        onInteractOutside={keepOpen}
        className="max-w-md bg-card sm:max-w-md"
      >
        <DialogTitle>{title}</DialogTitle>
        <DialogDescription>{description}</DialogDescription>
        <DialogFooter className="mt-2 flex-row justify-end gap-4">
          <button
            type="button"
            onClick={onCancel}
            className="h-9 cursor-pointer rounded-md bg-gray-100 px-4 text-sm font-medium text-gray-700 outline-none hover:bg-gray-200 focus-visible:ring-[3px] focus-visible:ring-ring/50 dark:bg-gray-700 dark:text-gray-200 dark:hover:bg-gray-600"
          >
            {keepLabel}
          </button>
          <button
            type="button"
            onClick={onConfirm}
            className="h-9 cursor-pointer rounded-md bg-red-600 px-4 text-sm font-medium text-white outline-none hover:bg-red-700 focus-visible:ring-[3px] focus-visible:ring-red-600/40"
          >
            {confirmLabel}
          </button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
