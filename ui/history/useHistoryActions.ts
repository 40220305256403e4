import { useState } from 'react';
import { toast } from 'sonner';
import { clearHistory, exportHistory } from '../bridge/historyQueries';
import { messageOf } from './useHistory';

/**
 * "Export…" and "Clear history": what each tells the user, and the confirmation that clearing
 * waits for. After clearing (or failing to), `onCleared` has the page ask for its figures again.
 */
export function useHistoryActions(onCleared: () => void) {
  const [isExporting, setExporting] = useState(false);
  const [isConfirmingClear, setConfirmingClear] = useState(false);

  const exportAll = async () => {
    setExporting(true);
    try {
      const result = await exportHistory();
      // Closing the save dialog is an answer too: nothing to tell.
      if (result.saved) toast.success(`Exported ${result.rows} ${result.rows === 1 ? 'event' : 'events'}`);
    } catch (error) {
      toast.error(messageOf(error));
    } finally {
      setExporting(false);
    }
  };

  const clearAll = async () => {
    setConfirmingClear(false);
    try {
      await clearHistory();
      toast.success('History cleared');
    } catch (error) {
      toast.error(messageOf(error));
    }
    onCleared();
  };

  return {
    isExporting,
    exportAll: () => void exportAll(),
    isConfirmingClear,
    askToClear: () => setConfirmingClear(true),
    keepHistory: () => setConfirmingClear(false),
    clearAll: () => void clearAll(),
  };
}
