import { useContext } from 'react';
import { OnboardingContext, type OnboardingContextValue } from './OnboardingContext';

/** The first-run state and its operations; only inside an `OnboardingProvider`. */
export function useOnboarding(): OnboardingContextValue {
  const value = useContext(OnboardingContext);
  if (!value) throw new Error('useOnboarding must be used within an OnboardingProvider');
  return value;
}
