// Notifications: the host and browser services, the service-worker registration, and the
// coordinator that words break announcements and routes their buttons.
export { NotificationProvider } from './NotificationProvider';
export { useNotificationContext } from './useNotificationContext';
export { registerNotificationWorker } from './registerNotificationWorker';
export {
  CRITICAL_ATTENTION,
  NOTIFICATION_ACTIONS,
  type AttentionType,
  type NotificationButton,
  type NotificationRequest,
  type NotificationService,
} from './NotificationService';
export { NATURAL_BREAK_NOTIFICATION } from './notificationTexts';
export type { BreakHandlers, FocusHandler, NotificationContextValue } from './NotificationContext';
