import { createContext } from 'react';
import type { BreakType } from '../settings';
import type { AttentionType, NotificationRequest } from './NotificationService';

/** What a notification's "Take Break" and snooze buttons do; each is called with no argument. */
export interface BreakHandlers {
  onBreakStart(): void | Promise<void>;
  onBreakSnooze(): void | Promise<void>;
}

export type FocusHandler = () => void | Promise<void>;

export interface NotificationContextValue {
  /** The answer of the last permission check or request. */
  permissionGranted: boolean;
  /** True until the first permission check has finished. */
  isLoading: boolean;
  /** Asks whether notifications may be shown, and keeps the answer. Never fails. */
  checkPermission(): Promise<boolean>;
  /** Asks the user (or the host) for permission, and keeps the answer. Never fails. */
  requestNotificationPermission(): Promise<boolean>;
  /**
   * Sends one notification unless the settings switch notifications off. Fails with
   * "Notification permission denied" when permission is refused, or with the service's failure.
   */
  sendNotification(request: NotificationRequest): Promise<void>;
  /** Asks the main window for the user's attention, or (with null) stops asking. Host build only. */
  requestUserAttention(type: AttentionType | null): Promise<void>;
  sendBreakNotification(breakType: BreakType): Promise<void>;
  sendFocusNotification(): Promise<void>;
  /**
   * Takes down the break or focus notification whose buttons still ask, once the session has its
   * answer from elsewhere; its buttons then do nothing. Each announcement replaces the one before.
   */
  withdrawQuestion(): void;
  /** The handlers a later "Take Break" or snooze press calls. */
  setBreakHandlers(handlers: BreakHandlers): void;
  /** The handler a later "Start Focus" press calls. */
  setFocusHandler(handler: FocusHandler): void;
}

export const NotificationContext = createContext<NotificationContextValue | null>(null);
