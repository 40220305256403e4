import { useContext } from 'react';
import { NotificationContext, type NotificationContextValue } from './NotificationContext';

/** The notification coordinator; only inside a `NotificationProvider`. */
export function useNotificationContext(): NotificationContextValue {
  const value = useContext(NotificationContext);
  if (!value) throw new Error('useNotificationContext must be used within a NotificationProvider');
  return value;
}
