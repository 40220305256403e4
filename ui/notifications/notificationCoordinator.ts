import { getCurrentWindow, isHostPresent } from '../bridge';
import type { BreakType, Settings } from '../settings';
import type { BreakHandlers, FocusHandler, NotificationContextValue } from './NotificationContext';
import {
  CRITICAL_ATTENTION,
  NOTIFICATION_ACTIONS,
  type AttentionType,
  type NotificationRequest,
  type NotificationService,
} from './NotificationService';
import { breakNotification, focusNotification } from './notificationTexts';

export type CoordinatorOperations = Omit<NotificationContextValue, 'permissionGranted' | 'isLoading'>;

export interface NotificationCoordinator {
  operations: CoordinatorOperations;
  /** Routes the service's actions from now on; the returned function ends that and releases the service. */
  start(): () => void;
  /** The settings every later call reads. */
  setSettings(settings: Settings): void;
}

const doNothing = () => {};

/**
 * The coordinator's logic, apart from React: it keeps the permission answer, the handlers the
 * session registered last and the settings given last, and reads them at the moment of each call,
 * never from an older copy. `onPermission` hears every new permission answer.
 */
export function createNotificationCoordinator(
  service: NotificationService,
  initialSettings: Settings,
  onPermission: (granted: boolean) => void,
): NotificationCoordinator {
  let settings = initialSettings;
  let permissionGranted = false;
  let breakHandlers: BreakHandlers = { onBreakStart: doNothing, onBreakSnooze: doNothing };
  let focusHandler: FocusHandler = doNothing;

  // Permission questions never fail towards the caller: a failure is logged and answers false.
  const keepAnswer = async (question: () => Promise<boolean>, failureText: string) => {
    let granted = false;
    try {
      granted = await question();
    } catch (error) {
      console.error(failureText, error);
    }
    permissionGranted = granted;
    onPermission(granted);
    return granted;
  };
  const checkPermission = () => keepAnswer(() => service.checkPermission(), 'Error checking notification permission:');
  const requestNotificationPermission = () =>
    keepAnswer(() => service.requestPermission(), 'Error requesting notification permission:');

  const requestUserAttention = async (type: AttentionType | null) => {
    if (!isHostPresent()) return;
    await getCurrentWindow().requestUserAttention(type === CRITICAL_ATTENTION ? 'critical' : null);
  };

  const sendNotification = async (request: NotificationRequest) => {
    if (!settings.allowNotifications) return;
    try {
      if (!permissionGranted && !(await requestNotificationPermission())) {
        throw new Error('Notification permission denied');
      }
      await service.sendNotification(request);
      if (request.userAttentionType !== undefined) await requestUserAttention(request.userAttentionType);
    } catch (error) {
      console.error('Error sending notification:', error);
      throw error;
    }
  };

  const routeAction = async (action: string) => {
    try {
      // The user has answered: the window stops flashing before anything else happens.
      await requestUserAttention(null);
    } catch (error) {
      console.error('Error clearing the window attention request:', error);
    }
    const handler = {
      [NOTIFICATION_ACTIONS.TAKE_BREAK]: breakHandlers.onBreakStart,
      [NOTIFICATION_ACTIONS.SNOOZE]: breakHandlers.onBreakSnooze,
      [NOTIFICATION_ACTIONS.START_FOCUS]: focusHandler,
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
  };

  return {
    operations: {
      checkPermission,
      requestNotificationPermission,
      sendNotification,
      requestUserAttention,
      sendBreakNotification: (breakType: BreakType) => sendNotification(breakNotification(breakType, settings)),
      sendFocusNotification: () => sendNotification(focusNotification(settings)),
      setBreakHandlers: (handlers) => void (breakHandlers = handlers),
      setFocusHandler: (handler) => void (focusHandler = handler),
    },
    // One subscription for the coordinator's life: routing looks the handlers up when an action
    // comes, so replacing them needs no new subscription (and leaves no moment without one).
    start() {
      const unsubscribe = service.onNotificationAction((action) => void routeAction(action));
      return () => {
        unsubscribe();
        service.cleanup();
      };
    },
    setSettings(next) {
      settings = next;
    },
  };
}
