import { useEffect, useLayoutEffect, useMemo, useState, type ReactNode } from 'react';
import { useSettings } from '../settings';
import { createNotificationService } from './createNotificationService';
import { NotificationContext, type NotificationContextValue } from './NotificationContext';
import { createNotificationCoordinator } from './notificationCoordinator';

/**
 * The UI's one place for notifications: it owns the notification service, keeps the permission
 * answer, words the break announcements and routes their buttons to the handlers the session
 * registered last.
 */
export function NotificationProvider({ children }: { children?: ReactNode }) {
  const { settings } = useSettings();
  const [permissionGranted, setPermissionGranted] = useState(false);
  const [isLoading, setIsLoading] = useState(true);
  const [coordinator] = useState(() =>
    createNotificationCoordinator(createNotificationService(), settings, setPermissionGranted),
  );
  // A layout effect: the coordinator has the new settings before any event or timer can run.
  useLayoutEffect(() => coordinator.setSettings(settings), [coordinator, settings]);

  useEffect(() => coordinator.start(), [coordinator]);

  useEffect(() => {
    const firstCheck = async () => {
      await coordinator.operations.checkPermission();
      setIsLoading(false);
    };
    void firstCheck();
  }, [coordinator]);

  const value = useMemo<NotificationContextValue>(
    () => ({ ...coordinator.operations, permissionGranted, isLoading }),
    [coordinator, permissionGranted, isLoading],
  );
  return <NotificationContext.Provider value={value}>{children}</NotificationContext.Provider>;
}
