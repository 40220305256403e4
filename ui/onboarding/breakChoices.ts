import { Eye, Hand, PersonStanding, type LucideIcon } from 'lucide-react';
import type { BreakType } from '../settings';

/** One discomfort the user can pick on the first start, and the break type it turns on. */
export interface BreakChoice {
  readonly type: BreakType;
  readonly title: string;
  readonly description: string;
  readonly icon: LucideIcon;
}

/** The choices in the order they are shown. */
export const breakChoices: readonly BreakChoice[] = [
  { type: 'back', title: 'Back Pain', description: 'Lower back, neck, or shoulder discomfort', icon: PersonStanding },
  { type: 'wrist', title: 'Wrist Pain', description: 'Carpal tunnel or wrist strain', icon: Hand },
  { type: 'eyes', title: 'Eye Strain', description: 'Dry eyes or visual fatigue', icon: Eye },
];
