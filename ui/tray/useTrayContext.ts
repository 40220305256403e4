import { useContext } from 'react';
import { TrayContext } from './TrayContext';
import type { TrayContextValue } from './trayController';

/** The tray's members; only inside a `TrayProvider`. */
export function useTrayContext(): TrayContextValue {
  const value = useContext(TrayContext);
  if (!value) throw new Error('useTrayContext must be used within TrayProvider');
  return value;
}
