import type { BreakSelection, BreakType } from '../../settings';

/** Taken when the user has switched every type off: resting the eyes needs no room to move. */
const FALLBACK_BREAK: BreakType = 'eyes';

/**
 * The break that follows `current`: the next enabled type in the order the selection lists them,
 * wrapping around. A `current` that is not enabled (switched off since) counts as standing just
 * before the first enabled type.
 */
export function nextBreakType(breaks: BreakSelection, current: BreakType): BreakType {
  const enabled = (Object.keys(breaks) as BreakType[]).filter((type) => breaks[type] === true);
  if (enabled.length === 0) return FALLBACK_BREAK;
  return enabled[(enabled.indexOf(current) + 1) % enabled.length];
}
