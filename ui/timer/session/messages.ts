/** Shown under the digits while a focus phase runs. */
export const focusMessages = [
  'Stay focused!',
  'You are doing great!',
  'Keep up the good work!',
  'One step at a time!',
  'You got this!',
] as const;

/** Shown after "Next: " at the end of a break. */
export const nextFocusMessages = [
  'Ready for the next challenge?',
  'Time to tackle something new!',
  'What will you accomplish next?',
  'Ready to crush your goals?',
  "Let's keep the momentum going!",
] as const;

/** A number in [0, 1), as `Math.random` gives; tests hand in their own. */
export type Random = () => number;

/** One message of `pool`, each equally likely. */
export function pick(pool: readonly string[], random: Random): string {
  return pool[Math.min(pool.length - 1, Math.floor(random() * pool.length))];
}
