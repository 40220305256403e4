// The break dialog of the timer view.
export { BreakDialog, type BreakDialogProps } from './BreakDialog';
