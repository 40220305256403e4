import { describe, expect, it } from 'vitest';
import { defaultSettings } from '../settings';
import { breakExercises } from './breakExercises';

describe('breakExercises', () => {
  it('has exactly one entry per break type, each naming its own type', () => {
    expect(Object.keys(breakExercises)).toEqual(['back', 'wrist', 'eyes']);
    for (const [type, entry] of Object.entries(breakExercises)) expect(entry.type).toBe(type);
  });

  it.each([
    ['back', '🧘', ['Neck Stretch', 'Shoulder Rolls', 'Back Twist'], 2, 'Your back will thank you!'],
    ['wrist', '✋', ['Wrist Flex', 'Finger Stretch', 'Wrist Circles'], 3, 'Healthy wrists, happy typing!'],
    ['eyes', '👀', ['Look Away', 'Eye Rolls', 'Blink Exercise'], 3, 'Give your eyes the rest they deserve'],
  ] as const)('%s: icon %s, three numbered steps, %j, messages', (type, icon, titles, messageCount, firstMessage) => {
    const entry = breakExercises[type];
    expect(entry.icon).toBe(icon);
    expect(entry.steps.map((step) => [step.id, step.title])).toEqual(titles.map((title, index) => [index + 1, title]));
    expect(entry.motivationalMessages).toHaveLength(messageCount);
    expect(entry.motivationalMessages[0]).toBe(firstMessage);
  });

  it('gives every step 30 seconds, so the steps of one type fit well inside the default break', () => {
    for (const entry of Object.values(breakExercises)) {
      expect(entry.steps.map((step) => step.duration)).toEqual([30, 30, 30]);
      const total = entry.steps.reduce((sum, step) => sum + step.duration, 0);
      expect(total).toBeLessThan(defaultSettings.breakDuration);
    }
  });
});
