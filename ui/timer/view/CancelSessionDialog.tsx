import { ConfirmDialog } from '../../components/ConfirmDialog';

export interface CancelSessionDialogProps {
  open: boolean;
  /** "Yes, Cancel": end the session. */
  onConfirm(): void;
  /** "No, Continue": keep the session as it is. */
  onCancel(): void;
}

/** Asks before a session is thrown away; the focus starts on "No, Continue", the answer that loses nothing. */
export function CancelSessionDialog(props: CancelSessionDialogProps) {
  return (
    <ConfirmDialog
      title="Cancel Session?"
      description="Are you sure you want to cancel this session? Your progress will be lost."
      keepLabel="No, Continue"
      confirmLabel="Yes, Cancel"
      {...props}
    />
  );
}
