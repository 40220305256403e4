import { defaultSettings, type BreakSelection, type Settings } from './Settings';

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value);

// A stored 1e400 reads as Infinity, which no duration can be (and JSON would write back as null).
const number = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) ? value : undefined);
const flag = (value: unknown) => (typeof value === 'boolean' ? value : undefined);
const breakSelection = (value: unknown): BreakSelection | undefined =>
  isRecord(value) ? Object.fromEntries(Object.entries(value).filter(([, on]) => typeof on === 'boolean')) : undefined;

/** How each known field is read from storage; `undefined` means the stored member is unusable. */
const readField: { [Field in keyof Settings]: (value: unknown) => Settings[Field] | undefined } = {
  focusDuration: number,
  breakDuration: number,
  snoozeDuration: number,
  breaks: breakSelection,
  allowNotifications: flag,
  autoBreak: flag,
  autoFocus: flag,
  awayAware: flag,
  awayAfterMinutes: number,
  holdBreaksWhenBusy: flag,
  holdAtMostMinutes: number,
};

const isKnownField = (name: string): name is keyof Settings => Object.hasOwn(readField, name);

/**
 * The settings record to run with, given whatever was stored: the defaults with the stored
 * members laid over them. The merge is shallow: a stored `breaks` replaces the default one
 * whole, so a type missing from it stays disabled rather than coming back from the defaults.
 *
 * Stored files can be edited by hand or left by another version of the program, so a known
 * field is only taken when it has the type the program works with. A text where a duration
 * belongs, a flag that is not a boolean or a `breaks` that is not an object would otherwise
 * reach the timer and the settings page as garbage; such a member counts as not stored, and
 * its default applies. A number that is not finite (a stored 1e400 reads as Infinity) is
 * unusable too. Finite numbers are taken as stored, without a range check: a duration of 0 is
 * valid. Inside `breaks` only boolean entries are
 * kept, so an entry such as `"back": "yes"` reads as missing, which means disabled. Members
 * the program does not know are kept untouched, so they are written back and survive.
 */
export function mergeStoredSettings(stored: unknown): Settings {
  if (!isRecord(stored)) return defaultSettings;
  const usableMembers = Object.entries(stored).flatMap(([name, value]) => {
    if (!isKnownField(name)) return [[name, value]];
    const usable = readField[name](value);
    return usable === undefined ? [] : [[name, usable]];
  });
  // Built with fromEntries and spread, which define own members: a stored "__proto__" stays data.
  return { ...defaultSettings, ...Object.fromEntries(usableMembers) } as Settings;
}
