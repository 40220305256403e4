import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { getCurrentWindow, isHostPresent } from '../bridge';
import { useSettings, type BreakType } from '../settings';
import { createNotificationService } from './createNotificationService';
import {
  NotificationContext,
  type BreakHandlers,
  type FocusHandler,
  type NotificationContextValue,
} from './NotificationContext';
import {
  CRITICAL_ATTENTION,
  NOTIFICATION_ACTIONS,
  type AttentionType,
  type NotificationRequest,
} from './NotificationService';
import { breakNotification, focusNotification } from './notificationTexts';

const doNothing = () => {};

/**
 * The UI's one place for notifications: it owns the notification service, keeps the permission
 * answer, words the break announcements and routes their buttons to the handlers the session
 * registered last. Settings and handlers are read when they are used, never from an older copy.
 */
export function NotificationProvider({ children }: { children?: ReactNode }) {
  const { settings } = useSettings();
  const [service] = useState(createNotificationService);
  const [permissionGranted, setPermissionGranted] = useState(false);
  const [isLoading, setIsLoading] = useState(true);

  const settingsRef = useRef(settings);
  useLayoutEffect(() => {
    settingsRef.current = settings;
  }, [settings]);
  // The state renders consumers; the ref lets a send see an answer given earlier in the same turn.
  const permissionRef = useRef(false);
  const breakHandlersRef = useRef<BreakHandlers>({ onBreakStart: doNothing, onBreakSnooze: doNothing });
  const focusHandlerRef = useRef<FocusHandler>(doNothing);

  const keepPermission = useCallback((granted: boolean) => {
    permissionRef.current = granted;
    setPermissionGranted(granted);
    return granted;
  }, []);

  const checkPermission = useCallback(async () => {
    try {
      return keepPermission(await service.checkPermission());
    } catch (error) {
      console.error('Error checking notification permission:', error);
      return keepPermission(false);
    }
  }, [service, keepPermission]);

  const requestNotificationPermission = useCallback(async () => {
    try {
      return keepPermission(await service.requestPermission());
    } catch (error) {
      console.error('Error requesting notification permission:', error);
      return keepPermission(false);
    }
  }, [service, keepPermission]);

  const requestUserAttention = useCallback(async (type: AttentionType | null) => {
    if (!isHostPresent()) return;
    await getCurrentWindow().requestUserAttention(type === CRITICAL_ATTENTION ? 'critical' : null);
  }, []);

  const sendNotification = useCallback(
    async (request: NotificationRequest) => {
      if (!settingsRef.current.allowNotifications) return;
      try {
        if (!permissionRef.current && !(await requestNotificationPermission())) {
          throw new Error('Notification permission denied');
        }
        await service.sendNotification(request);
        if (request.userAttentionType !== undefined) await requestUserAttention(request.userAttentionType);
      } catch (error) {
        console.error('Error sending notification:', error);
        throw error;
      }
    },
    [service, requestNotificationPermission, requestUserAttention],
  );

  const sendBreakNotification = useCallback(
    (breakType: BreakType) => sendNotification(breakNotification(breakType, settingsRef.current)),
    [sendNotification],
  );
  const sendFocusNotification = useCallback(
    () => sendNotification(focusNotification(settingsRef.current)),
    [sendNotification],
  );

  const setBreakHandlers = useCallback((handlers: BreakHandlers) => {
    breakHandlersRef.current = handlers;
  }, []);
  const setFocusHandler = useCallback((handler: FocusHandler) => {
    focusHandlerRef.current = handler;
  }, []);

  const routeAction = useCallback(
    async (action: string) => {
      try {
        // The user has answered: the window stops flashing before anything else happens.
        await requestUserAttention(null);
      } catch (error) {
        console.error('Error clearing the window attention request:', error);
      }
      const handler = {
        [NOTIFICATION_ACTIONS.TAKE_BREAK]: breakHandlersRef.current.onBreakStart,
        [NOTIFICATION_ACTIONS.SNOOZE]: breakHandlersRef.current.onBreakSnooze,
        [NOTIFICATION_ACTIONS.START_FOCUS]: focusHandlerRef.current,
      }[action];
      if (!handler) {
        console.log('Unknown notification action:', action);
        return;
      }
      try {
        await handler();
      } catch (error) {
        console.error(`Error handling notification action ${action}:`, error);
      }
    },
    [requestUserAttention],
  );

  // One subscription for the provider's life: routing looks the handlers up when an action
  // comes, so replacing them needs no new subscription (and no moment without one).
  useEffect(() => {
    const unsubscribe = service.onNotificationAction((action) => void routeAction(action));
    return () => {
      unsubscribe();
      service.cleanup();
    };
  }, [service, routeAction]);

  useEffect(() => {
    const firstCheck = async () => {
      await checkPermission();
      setIsLoading(false);
    };
    void firstCheck();
  }, [checkPermission]);

  const value = useMemo<NotificationContextValue>(
    () => ({
      permissionGranted,
      isLoading,
      checkPermission,
      requestNotificationPermission,
      sendNotification,
      requestUserAttention,
      sendBreakNotification,
      sendFocusNotification,
      setBreakHandlers,
      setFocusHandler,
    }),
    [
      permissionGranted,
      isLoading,
      checkPermission,
      requestNotificationPermission,
      sendNotification,
      requestUserAttention,
      sendBreakNotification,
      sendFocusNotification,
      setBreakHandlers,
      setFocusHandler,
    ],
  );
  return <NotificationContext.Provider value={value}>{children}</NotificationContext.Provider>;
}
