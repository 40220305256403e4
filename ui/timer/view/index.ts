export { ProgressRing, type ProgressRingProps } from './ProgressRing';
export { TimeDisplay, type TimeDisplayProps } from './TimeDisplay';
export { idleMessages } from './StatusLine';
export { TimerControls, type TimerControlsProps } from './TimerControls';
export { CancelSessionDialog, type CancelSessionDialogProps } from './CancelSessionDialog';
