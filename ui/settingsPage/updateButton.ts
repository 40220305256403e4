import type { UpdateStatus, UpdaterContextValue } from '../updates';

/** The update card's main button: its text, whether it can be pressed, and what pressing does. */
export interface UpdateButton {
  label: string;
  enabled: boolean;
  onPress?: () => void;
}

/** The main button for the manager's state: one per status. */
export function updateButtonOf(updater: UpdaterContextValue): UpdateButton {
  const byStatus: Record<UpdateStatus, () => UpdateButton> = {
    idle: () => ({ label: 'Check for updates', enabled: true, onPress: () => void updater.checkForUpdates(true) }),
    checking: () => ({ label: 'Checking...', enabled: false }),
    downloading: () => ({ label: `Downloading... ${updater.progress?.percentage ?? 0}%`, enabled: false }),
    ready: () => ({ label: 'Install and Restart', enabled: true, onPress: () => void updater.installAndRelaunch() }),
    installing: () => ({ label: 'Installing...', enabled: false }),
  };
  return byStatus[updater.status]();
}
