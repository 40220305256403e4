import { useCallback, useMemo, useState, type ReactNode } from 'react';
import { PREFERENCES, type BreakType } from '../settings';
import { usePreferenceStore, useStartupRead } from '../storage';
import { OnboardingContext, type OnboardingContextValue } from './OnboardingContext';
import { isCompletedRecord, settingsForSelection, type OnboardingRecord } from './onboardingRecords';

/**
 * Remembers whether the first-run choice of break types has been made. It reads the stored
 * onboarding record once at start; completing writes the choice straight into the stored settings,
 * which the running settings provider does not read again, so the choice takes effect at the next start.
 */
export function OnboardingProvider({ children }: { children?: ReactNode }) {
  const store = usePreferenceStore();
  const [isOnboardingCompleted, setIsOnboardingCompleted] = useState(false);
  const isLoading = useStartupRead(
    store,
    PREFERENCES.ONBOARDING,
    (stored) => setIsOnboardingCompleted(isCompletedRecord(stored)),
    (error) => {
      // Asking again is the safe side: completing rewrites both records.
      console.error('Error checking onboarding status:', error);
      setIsOnboardingCompleted(false);
    },
  );

  const completeOnboarding = useCallback(
    async (selected: readonly BreakType[]) => {
      const completed: OnboardingRecord = { completed: true };
      try {
        // Issued together; a write that succeeds before the other fails stays written.
        await Promise.all([
          store.set(PREFERENCES.ONBOARDING, completed),
          store.set(PREFERENCES.SETTINGS, settingsForSelection(selected)),
        ]);
      } catch (error) {
        console.error('Error completing onboarding:', error);
        throw error;
      }
      setIsOnboardingCompleted(true);
    },
    [store],
  );

  const resetOnboarding = useCallback(async () => {
    const notCompleted: OnboardingRecord = { completed: false };
    try {
      await store.set(PREFERENCES.ONBOARDING, notCompleted);
    } catch (error) {
      console.error('Error resetting onboarding:', error);
      throw error;
    }
    setIsOnboardingCompleted(false);
  }, [store]);

  const value = useMemo<OnboardingContextValue>(
    () => ({ isOnboardingCompleted, isLoading, completeOnboarding, resetOnboarding }),
    [isOnboardingCompleted, isLoading, completeOnboarding, resetOnboarding],
  );
  return <OnboardingContext.Provider value={value}>{children}</OnboardingContext.Provider>;
}
