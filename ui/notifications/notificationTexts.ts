import type { BreakType, Settings } from '../settings';
import { CRITICAL_ATTENTION, NOTIFICATION_ACTIONS, type NotificationRequest } from './NotificationService';

/** What announces a break, by its type. */
export const BREAK_NOTIFICATION_TEXTS: Readonly<Record<BreakType, { title: string; body: string }>> = {
  back: {
    title: 'Time for a Posture Break! 💪',
    body: "Let's stretch your neck and relax your muscles. Your back will thank you!",
  },
  wrist: {
    title: 'Time for a Wrist Break! ✋',
    body: "Let's give your wrists a rest. Stretch and flex them gently.",
  },
  eyes: {
    title: 'Time for an Eye Break! 👀',
    body: "Let's give your eyes a rest. Look away from the screen and blink regularly.",
  },
};

export const FOCUS_NOTIFICATION_TEXT = {
  title: 'Break Complete! 🎯',
  body: 'Time to get back to focused work. You got this!',
} as const;

/** The snooze button's label: the snooze length in whole minutes, rounded down. */
export function snoozeLabel(snoozeSeconds: number): string {
  return `Snooze ${Math.floor(snoozeSeconds / 60)} min`;
}

/** The break announcement; it asks for an answer (and for attention) unless breaks start by themselves. */
export function breakNotification(breakType: BreakType, settings: Settings): NotificationRequest {
  const request: NotificationRequest = {
    ...BREAK_NOTIFICATION_TEXTS[breakType],
    duration: 'long',
    sound: 'reminder',
    persistent: true,
  };
  if (settings.autoBreak) return request;
  return {
    ...request,
    buttons: [
      { label: 'Take Break', action: NOTIFICATION_ACTIONS.TAKE_BREAK },
      { label: snoozeLabel(settings.snoozeDuration), action: NOTIFICATION_ACTIONS.SNOOZE },
    ],
    userAttentionType: CRITICAL_ATTENTION,
  };
}

/** The end-of-break announcement; it asks for an answer unless focus starts by itself. */
export function focusNotification(settings: Settings): NotificationRequest {
  const request: NotificationRequest = { ...FOCUS_NOTIFICATION_TEXT, duration: 'short', sound: 'im' };
  if (settings.autoFocus) return request;
  return {
    ...request,
    buttons: [{ label: 'Start Focus', action: NOTIFICATION_ACTIONS.START_FOCUS }],
    userAttentionType: CRITICAL_ATTENTION,
  };
}

/** Sent when time away from the computer counted as a break; there is nothing to answer. */
export const NATURAL_BREAK_NOTIFICATION: Readonly<NotificationRequest> = {
  title: 'Welcome back! 🌿',
  body: 'Your time away counted as a break.',
  duration: 'short',
  sound: 'im',
};
