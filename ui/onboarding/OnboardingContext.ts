import { createContext } from 'react';
import type { BreakType } from '../settings';

export interface OnboardingContextValue {
  /** Whether the first-run choice of break types has been made. */
  isOnboardingCompleted: boolean;
  /** True until the stored onboarding record has been read (or the read failed). */
  isLoading: boolean;
  /**
   * Stores the chosen break types as the settings of the next start and marks the step done.
   * Completes once both records are written; a failed write is logged and passed on.
   */
  completeOnboarding(selected: readonly BreakType[]): Promise<void>;
  /** Marks the step as not done, so the next start asks again. A failed write is logged and passed on. */
  resetOnboarding(): Promise<void>;
}

export const OnboardingContext = createContext<OnboardingContextValue | null>(null);
