import { useRequiredContext } from '../components/useRequiredContext';
import { NotificationContext, type NotificationContextValue } from './NotificationContext';

/** The notification coordinator; only inside a `NotificationProvider`. */
export function useNotificationContext(): NotificationContextValue {
  return useRequiredContext(NotificationContext, 'useNotificationContext must be used within a NotificationProvider');
}
