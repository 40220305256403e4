// Onboarding: the first-run choice of break types.
export { OnboardingProvider } from './OnboardingProvider';
export { OnboardingScreen } from './OnboardingScreen';
export { useOnboarding } from './useOnboarding';
export type { OnboardingContextValue } from './OnboardingContext';
