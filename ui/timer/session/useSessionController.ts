import { useEffect, useLayoutEffect, useMemo, useState, useSyncExternalStore } from 'react';
import {
  getQuietState,
  isHostPresent,
  onPresenceChange,
  onQuietChange,
  recordHistoryEvent,
  watchIdleTime,
} from '../../bridge';
import { usePageVisible } from '../../components/usePageVisible';
import { NATURAL_BREAK_NOTIFICATION, useNotificationContext } from '../../notifications';
import { useSettings } from '../../settings';
import { useTrayContext } from '../../tray';
import { SessionController, type SessionEffects } from './SessionController';
import type { SessionView } from './sessionView';

const ignoreChanges = () => () => {};

/**
 * The session of the calling view: created with it, discarded when it goes, so each visit starts
 * ready. It registers its operations with the notification coordinator and the tray once (they
 * read the current settings and state when called, so they never go stale) and publishes its
 * status from the countdown itself, which keeps to the wall clock while the window is hidden.
 */
export function useSessionController(): { view: SessionView; controller: SessionController } {
  const { settings } = useSettings();
  const {
    sendBreakNotification,
    sendFocusNotification,
    withdrawQuestion,
    sendNotification,
    checkPermission,
    requestNotificationPermission,
    setBreakHandlers,
    setFocusHandler,
  } = useNotificationContext();
  const { updateNotifier, setTrayHandlers, handleFocusWindow } = useTrayContext();
  const [controller] = useState(() => new SessionController({ settings }));

  const effects = useMemo<SessionEffects>(
    () => ({
      // The coordinator logs what fails; the session goes on whether anything was shown or not.
      announceBreak: (type) => void sendBreakNotification(type).catch(() => {}),
      announceFocus: () => void sendFocusNotification().catch(() => {}),
      withdrawQuestion,
      announceNaturalBreak: () =>
        void sendNotification(NATURAL_BREAK_NOTIFICATION).catch((error: unknown) =>
          console.error('Failed to welcome the user back:', error),
        ),
      focusWindow: () =>
        void handleFocusWindow().catch((error: unknown) => console.error('Failed to bring the window forward:', error)),
      publish: (status) =>
        void updateNotifier(status).catch((error: unknown) => console.error('Failed to show the timer status:', error)),
      // Only the host keeps a history. What it cannot save is lost, never the session's concern.
      record: (event) => {
        if (!isHostPresent()) return;
        void recordHistoryEvent(event).catch((error: unknown) => console.warn('Failed to record the history:', error));
      },
      watchIdleTime: (seconds) => {
        if (!isHostPresent()) return;
        void watchIdleTime(seconds).catch((error: unknown) => console.error('Failed to watch the idle time:', error));
      },
    }),
    [
      sendBreakNotification,
      sendFocusNotification,
      withdrawQuestion,
      sendNotification,
      handleFocusWindow,
      updateNotifier,
    ],
  );
  // Layout effects: the controller has what it acts with before any tick or click can reach it.
  useLayoutEffect(() => controller.setEffects(effects), [controller, effects]);
  useLayoutEffect(() => controller.setSettings(settings), [controller, settings]);
  useEffect(() => controller.attach(), [controller]);

  useEffect(() => {
    setBreakHandlers({ onBreakStart: controller.startBreak, onBreakSnooze: controller.snooze });
    setFocusHandler(controller.startFocus);
  }, [controller, setBreakHandlers, setFocusHandler]);
  useEffect(() => {
    setTrayHandlers({ onStartPause: controller.handleStartPause, onSkipBreak: controller.startFocus });
  }, [controller, setTrayHandlers]);

  // Only the host knows whether the user is at the computer; a page being hidden says nothing.
  useEffect(() => {
    if (!isHostPresent()) return;
    const listening = onPresenceChange(controller.presenceChanged).catch((error: unknown) => {
      console.error('Failed to follow whether the user is away:', error);
      return () => {};
    });
    return () => void listening.then((unlisten) => unlisten());
  }, [controller]);

  // Only the host knows whether the user is not to be disturbed; in a browser nobody ever is.
  useEffect(() => {
    if (!isHostPresent()) return;
    let stopped = false;
    let heard = false;
    const listening = onQuietChange(({ quiet }) => {
      heard = true;
      controller.quietChanged(quiet);
    }).catch((error: unknown) => {
      console.error('Failed to follow whether the user may be disturbed:', error);
      return () => {};
    });
    // Asked once listening, so no change falls between the answer and the first event; an event
    // that came before the answer is newer than it.
    void listening
      .then(() => getQuietState())
      .then((state) => {
        if (state && !heard && !stopped) controller.quietChanged(state.quiet);
      })
      .catch((error: unknown) => console.error('Failed to ask whether the user may be disturbed:', error));
    return () => {
      stopped = true;
      void listening.then((unlisten) => unlisten());
    };
  }, [controller]);

  useEffect(() => {
    const askOnce = async () => {
      if (!(await checkPermission())) await requestNotificationPermission();
    };
    void askOnce();
  }, [checkPermission, requestNotificationPermission]);

  // Nobody sees a hidden page: it is drawn again when it shows, not each second (the tray and the
  // phase ends don't wait for drawing).
  const visible = usePageVisible();
  // In a browser, a hidden tab still shows its title, which counts every second.
  useEffect(() => controller.setSecondsWatched(visible || !isHostPresent()), [controller, visible]);
  const view = useSyncExternalStore(visible ? controller.subscribe : ignoreChanges, controller.getView);
  return { view, controller };
}
