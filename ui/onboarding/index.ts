// Onboarding: the first-run choice of break types. The screen itself (OnboardingScreen.tsx) is
// imported on demand by the routes, so it is not re-exported here.
export { OnboardingProvider } from './OnboardingProvider';
export { useOnboarding } from './useOnboarding';
export type { OnboardingContextValue } from './OnboardingContext';
