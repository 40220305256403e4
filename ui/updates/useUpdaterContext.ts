import { useRequiredContext } from '../components/useRequiredContext';
import { UpdaterContext, type UpdaterContextValue } from './UpdaterContext';

/** The update manager's state and operations; only inside an `UpdaterProvider`. */
export function useUpdaterContext(): UpdaterContextValue {
  return useRequiredContext(UpdaterContext, 'useUpdaterContext must be used within an UpdaterProvider');
}
