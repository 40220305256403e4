import { useEffect, useLayoutEffect, useMemo, useState, useSyncExternalStore } from 'react';
import { usePageVisible } from '../../components/usePageVisible';
import { useNotificationContext } from '../../notifications';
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
      focusWindow: () =>
        void handleFocusWindow().catch((error: unknown) => console.error('Failed to bring the window forward:', error)),
      publish: (status) =>
        void updateNotifier(status).catch((error: unknown) => console.error('Failed to show the timer status:', error)),
    }),
    [sendBreakNotification, sendFocusNotification, handleFocusWindow, updateNotifier],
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

  useEffect(() => {
    const askOnce = async () => {
      if (!(await checkPermission())) await requestNotificationPermission();
    };
    void askOnce();
  }, [checkPermission, requestNotificationPermission]);

  // Nobody sees a hidden page: it is drawn again when it shows, not each second (the tray and the
  // phase ends don't wait for drawing).
  const visible = usePageVisible();
  const view = useSyncExternalStore(visible ? controller.subscribe : ignoreChanges, controller.getView);
  return { view, controller };
}
