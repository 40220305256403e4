/** One button of a notification: its text, and the identifier delivered back when it is pressed. */
export interface NotificationButton {
  label: string;
  action: string;
}

/** The attention type that asks for the user until the window comes to the front. */
export const CRITICAL_ATTENTION = 1;
export type AttentionType = typeof CRITICAL_ATTENTION;

/** What a caller hands to `sendNotification`. */
export interface NotificationRequest {
  title: string;
  body: string;
  /** "short" (the default inside the host) or "long". */
  duration?: 'short' | 'long';
  /** "reminder" (the default inside the host), "im", or "default" for a silent browser notification. */
  sound?: 'reminder' | 'im' | 'default';
  /** In display order. */
  buttons?: NotificationButton[];
  /** The notification stays until the user acts (browser build only). */
  persistent?: boolean;
  /** A path within the UI's origin (browser build only); "/icon.png" when absent. */
  icon?: string;
  /** Whether the main window asks for attention after the send; the coordinator acts on it. */
  userAttentionType?: AttentionType;
}

/** The action identifiers the program offers on its notifications. */
export const NOTIFICATION_ACTIONS = {
  TAKE_BREAK: 'take_break_action',
  SNOOZE: 'snooze_action',
  START_FOCUS: 'start_focus_action',
  TEST_BUTTON: 'test_button_action',
} as const;

export type NotificationActionCallback = (action: string) => void;

/** A notification that was handed over. */
export interface ShownNotification {
  /** Takes it off the screen; from then on its buttons do nothing. */
  withdraw(): Promise<void>;
}

/** Shows notifications and reports their pressed buttons, inside the host or in a plain browser. */
export interface NotificationService {
  /** Whether notifications may be shown; false on any failure. */
  checkPermission(): Promise<boolean>;
  /** Asks for permission; true exactly when it is granted, false on any failure. */
  requestPermission(): Promise<boolean>;
  /** Completes once the notification was handed over; fails with the reason otherwise. */
  sendNotification(request: NotificationRequest): Promise<ShownNotification>;
  /** Calls `callback` with the identifier of every pressed button; answers an unsubscribe function at once. */
  onNotificationAction(callback: NotificationActionCallback): () => void;
  /** Releases everything the service holds; no callback of it is called afterwards. */
  cleanup(): void;
}
