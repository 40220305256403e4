import { useEffect, useState, type ReactNode } from 'react';
import { createTrayController } from './trayController';
import { TrayContext } from './TrayContext';

/**
 * Keeps the program present while its window is out of sight: in the host a tray icon whose menu
 * and tooltip follow the session, with closing the window hiding it; in a plain browser the page
 * title. The outermost provider, so it lasts as long as the UI.
 */
export function TrayProvider({ children }: { children?: ReactNode }) {
  const [controller] = useState(createTrayController);
  useEffect(() => controller.start(), [controller]);
  return <TrayContext.Provider value={controller.members}>{children}</TrayContext.Provider>;
}
