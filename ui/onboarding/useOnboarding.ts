import { useRequiredContext } from '../components/useRequiredContext';
import { OnboardingContext, type OnboardingContextValue } from './OnboardingContext';

/** The first-run state and its operations; only inside an `OnboardingProvider`. */
export function useOnboarding(): OnboardingContextValue {
  return useRequiredContext(OnboardingContext, 'useOnboarding must be used within an OnboardingProvider');
}
