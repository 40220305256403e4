import type { BreakType } from '../settings';

/** One guided exercise of a break. */
export interface ExerciseStep {
  /** 1, 2, 3 within its break type. */
  readonly id: number;
  readonly title: string;
  readonly description: string;
  /** Whole seconds. */
  readonly duration: number;
}

/** What a break of one type consists of. */
export interface BreakExercise {
  readonly type: BreakType;
  readonly icon: string;
  readonly steps: readonly ExerciseStep[];
  /** The first one also announces the next break of this type. */
  readonly motivationalMessages: readonly string[];
}

const STEP_SECONDS = 30;

/** The exercises and messages of every break type; constant while the program runs. */
export const breakExercises: Readonly<Record<BreakType, BreakExercise>> = {
  back: {
    type: 'back',
    icon: '🧘',
    steps: [
      {
        id: 1,
        title: 'Neck Stretch',
        description: 'Gently tilt your head to each side, holding for 5 seconds',
        duration: STEP_SECONDS,
      },
      {
        id: 2,
        title: 'Shoulder Rolls',
        description: 'Roll your shoulders forward and backward in circular motions',
        duration: STEP_SECONDS,
      },
      {
        id: 3,
        title: 'Back Twist',
        description: 'Sit straight and twist your upper body from side to side',
        duration: STEP_SECONDS,
      },
    ],
    motivationalMessages: ['Your back will thank you!', 'Small breaks, big impact on your health'],
  },
  wrist: {
    type: 'wrist',
    icon: '✋',
    steps: [
      { id: 1, title: 'Wrist Flex', description: 'Gently bend your wrist up and down', duration: STEP_SECONDS },
      { id: 2, title: 'Finger Stretch', description: 'Spread your fingers wide and hold', duration: STEP_SECONDS },
      { id: 3, title: 'Wrist Circles', description: 'Make circular motions with your wrists', duration: STEP_SECONDS },
    ],
    motivationalMessages: [
      'Healthy wrists, happy typing!',
      'Prevention is better than cure',
      'Your future self will thank you',
    ],
  },
  eyes: {
    type: 'eyes',
    icon: '👀',
    steps: [
      {
        id: 1,
        title: 'Look Away',
        description: 'Focus on something 20 feet away for 20 seconds',
        duration: STEP_SECONDS,
      },
      { id: 2, title: 'Eye Rolls', description: 'Roll your eyes in circular motions', duration: STEP_SECONDS },
      { id: 3, title: 'Blink Exercise', description: 'Blink rapidly for a few seconds', duration: STEP_SECONDS },
    ],
    motivationalMessages: [
      'Give your eyes the rest they deserve',
      'Clear vision, clear mind',
      'Your eyes work hard, treat them well',
    ],
  },
};
