import { useContext } from 'react';
import { UpdaterContext, type UpdaterContextValue } from './UpdaterContext';

/** The update manager's state and operations; only inside an `UpdaterProvider`. */
export function useUpdaterContext(): UpdaterContextValue {
  const value = useContext(UpdaterContext);
  if (!value) throw new Error('useUpdaterContext must be used within an UpdaterProvider');
  return value;
}
