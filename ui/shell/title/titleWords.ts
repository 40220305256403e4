import type { TypewriterTiming } from './typewriter';

/** What the header's title writes, in order, over and over. */
export const TITLE_WORDS: readonly string[] = [
  'Stillwander',
  'Better posture',
  'Better breaks',
  'Healthy habits',
  'Stillwander',
  'Sit smarter',
  'Move often',
  'Rest well',
  'Stillwander',
  'Mindful moments',
  'Clear your head',
  'Stretch it out',
  'Stillwander',
  'Relax mode',
  'Back to balance',
  'Work. Pause. Breathe.',
  'Stillwander',
  'Debug your posture',
  'Focus and flow',
  'Pause with purpose',
];

export const TITLE_TIMING: TypewriterTiming = { typeMs: 80, holdMs: 5000, eraseMs: 40 };
