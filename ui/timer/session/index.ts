// The session of the timer view: focus phases, breaks and snoozes over one countdown.
export { useSessionController } from './useSessionController';
export { SessionController, type SessionEffects } from './SessionController';
export type { SessionView } from './sessionView';
export { sessionAnnouncement } from './sessionAnnouncement';
export { progressColors } from './progressColors';
export { focusMessages, nextFocusMessages } from './messages';
