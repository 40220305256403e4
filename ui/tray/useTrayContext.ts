import { useRequiredContext } from '../components/useRequiredContext';
import { TrayContext } from './TrayContext';
import type { TrayContextValue } from './trayController';

/** The tray's members; only inside a `TrayProvider`. */
export function useTrayContext(): TrayContextValue {
  return useRequiredContext(TrayContext, 'useTrayContext must be used within TrayProvider');
}
