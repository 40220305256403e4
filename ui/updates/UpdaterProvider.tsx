import { useEffect, useMemo, useState, useSyncExternalStore, type ReactNode } from 'react';
import { messageAreaToasts } from './toasts';
import { updateClient } from './UpdateClient';
import { createUpdateManager } from './updateManager';
import { UpdaterContext, type UpdaterContextValue } from './UpdaterContext';

interface UpdaterProviderProps {
  /**
   * Look for an update once as the provider starts (not reported when there is none), where this
   * copy updates itself.
   */
  autoCheckOnMount?: boolean;
  children?: ReactNode;
}

/** The update manager of the UI, over the shared client, telling its outcomes in the message area. */
export function UpdaterProvider({ autoCheckOnMount = true, children }: UpdaterProviderProps) {
  const [manager] = useState(() => createUpdateManager({ client: updateClient, toasts: messageAreaToasts }));
  const state = useSyncExternalStore(manager.subscribe, manager.getState);

  // Run twice in development's StrictMode, the second check is ignored while the first runs.
  useEffect(() => {
    void manager.start(autoCheckOnMount);
  }, [manager, autoCheckOnMount]);

  const value = useMemo<UpdaterContextValue>(
    () => ({
      ...state,
      checkForUpdates: manager.checkForUpdates,
      downloadUpdate: manager.downloadUpdate,
      installAndRelaunch: manager.installAndRelaunch,
      dismissError: manager.dismissError,
    }),
    [manager, state],
  );
  return <UpdaterContext.Provider value={value}>{children}</UpdaterContext.Provider>;
}
