import { useRef, useState } from 'react';
import { toast } from 'sonner';
import { checkAutostart, disableAutostart, enableAutostart } from '../bridge';
import { useAnswerOnShow } from './useAnswerOnShow';

/**
 * The "Start on system boot" switch: off until the host has said whether the program starts at
 * login, then the host's answer. A change asks the host first and moves the switch only once the
 * host has done it; a refusal leaves the switch as it was, without a message.
 */
export function useAutostart() {
  const [enabled, setEnabled] = useState(false);
  // A second press while the host is still at the first would ask for the same change again.
  const changing = useRef(false);
  useAnswerOnShow(checkAutostart, setEnabled);

  const toggle = async () => {
    if (changing.current) return;
    changing.current = true;
    try {
      if (enabled) {
        await disableAutostart();
        setEnabled(false);
        toast.info('Auto-start disabled');
      } else {
        await enableAutostart();
        setEnabled(true);
        toast.success('Auto-start enabled');
      }
    } catch (error) {
      console.error('Failed to change auto-start:', error);
    } finally {
      changing.current = false;
    }
  };

  return { enabled, toggle };
}
