import { Dialog, DialogContent, DialogDescription, DialogFooter, DialogTitle } from '../../components/dialog';

export interface CancelSessionDialogProps {
  open: boolean;
  /** "Yes, Cancel": end the session. */
  onConfirm(): void;
  /** "No, Continue": keep the session as it is. */
  onCancel(): void;
}

// A stray key or a click beside the panel must not decide about the session: only the buttons do.
const keepOpen = (event: Event) => event.preventDefault();

/**
 * Asks before a session is thrown away. The dialog has no way of closing itself; it shows while
 * `open` is true, and the two buttons tell the caller the answer. The focus starts on
 * "No, Continue", the answer that loses nothing.
 */
export function CancelSessionDialog({ open, onConfirm, onCancel }: CancelSessionDialogProps) {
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
        <DialogTitle>Cancel Session?</DialogTitle>
        <DialogDescription>Are you sure you want to cancel this session? Your progress will be lost.</DialogDescription>
        <DialogFooter className="mt-2 flex-row justify-end gap-4">
          <button
            type="button"
            onClick={onCancel}
            className="h-9 cursor-pointer rounded-md bg-gray-100 px-4 text-sm font-medium text-gray-700 outline-none hover:bg-gray-200 focus-visible:ring-[3px] focus-visible:ring-ring/50 dark:bg-gray-700 dark:text-gray-200 dark:hover:bg-gray-600"
          >
            No, Continue
          </button>
          <button
            type="button"
            onClick={onConfirm}
            className="h-9 cursor-pointer rounded-md bg-red-600 px-4 text-sm font-medium text-white outline-none hover:bg-red-700 focus-visible:ring-[3px] focus-visible:ring-red-600/40"
          >
            Yes, Cancel
          </button>
        </DialogFooter>
      </DialogContent>
    </Dialog>
  );
}
