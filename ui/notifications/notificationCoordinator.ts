import { getCurrentWindow, isHostPresent } from '../bridge';
import type { BreakType, Settings } from '../settings';
import type { BreakHandlers, FocusHandler, NotificationContextValue } from './NotificationContext';
import {
  CRITICAL_ATTENTION,
  NOTIFICATION_ACTIONS,
  type AttentionType,
  type NotificationRequest,
  type NotificationService,
  type ShownNotification,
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

/** An announcement whose buttons ask the user something, and the notification it became. */
interface Question {
  actions: ReadonlySet<string>;
  /** Once it is shown. */
  shown?: ShownNotification;
  withdrawn: boolean;
}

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
  // The one announcement still asking; its buttons are the only ones that act. Desktop servers
  // keep a notification after it has been answered elsewhere (or even after its own button), and
  // a late press must not act on whatever the session did meanwhile.
  let question: Question | null = null;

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

  // `onShown` hears of the notification as soon as it is shown, even if asking for attention fails.
  const sendNotification = async (
    request: NotificationRequest,
    onShown: (shown: ShownNotification) => void = doNothing,
  ) => {
    if (!settings.allowNotifications) return;
    try {
      if (!permissionGranted && !(await requestNotificationPermission())) {
        throw new Error('Notification permission denied');
      }
      onShown(await service.sendNotification(request));
      if (request.userAttentionType !== undefined) await requestUserAttention(request.userAttentionType);
    } catch (error) {
      console.error('Error sending notification:', error);
      throw error;
    }
  };

  const withdraw = (shown: ShownNotification) =>
    void shown.withdraw().catch((error: unknown) => console.error('Error withdrawing notification:', error));

  const withdrawQuestion = () => {
    const asked = question;
    question = null;
    if (!asked) return;
    asked.withdrawn = true;
    if (asked.shown) withdraw(asked.shown);
  };

  /** A new announcement replaces the question of the one before: that phase has passed. */
  const announce = async (request: NotificationRequest) => {
    withdrawQuestion();
    const actions = new Set((request.buttons ?? []).map(({ action }) => action));
    const asked: Question | null = actions.size > 0 ? { actions, withdrawn: false } : null;
    question = asked;
    await sendNotification(request, (shown) => {
      if (!asked) return;
      // Answered while it was on its way: it comes down as soon as it is up.
      if (asked.withdrawn) withdraw(shown);
      else asked.shown = shown;
    });
  };

  const routeAction = async (action: string) => {
    const handler = {
      [NOTIFICATION_ACTIONS.TAKE_BREAK]: breakHandlers.onBreakStart,
      [NOTIFICATION_ACTIONS.SNOOZE]: breakHandlers.onBreakSnooze,
      [NOTIFICATION_ACTIONS.START_FOCUS]: focusHandler,
    }[action];
    // A button of a notification withdrawn or replaced: its question has been answered already.
    if (handler && !question?.actions.has(action)) return;
    if (handler) withdrawQuestion();
    try {
      // The user has answered: the window stops flashing before anything else happens.
      await requestUserAttention(null);
    } catch (error) {
      console.error('Error clearing the window attention request:', error);
    }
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
      sendNotification: (request) => sendNotification(request),
      requestUserAttention,
      sendBreakNotification: (breakType: BreakType) => announce(breakNotification(breakType, settings)),
      sendFocusNotification: () => announce(focusNotification(settings)),
      withdrawQuestion,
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
