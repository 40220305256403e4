/**
 * The pieces of the timer view. The time display goes inside the ring, as its child, so that the
 * digits and the arc that change together each second share one contained box:
 *
 *   <ProgressRing progress={progress} color={color}>
 *     <TimeDisplay time={time} nextActivity={…} isPaused={…} isTimerActive={…} />
 *   </ProgressRing>
 */
export { ProgressRing, type ProgressRingProps } from './ProgressRing';
export { TimeDisplay, type TimeDisplayProps } from './TimeDisplay';
export { TimerControls, type TimerControlsProps } from './TimerControls';
export { CancelSessionDialog, type CancelSessionDialogProps } from './CancelSessionDialog';
