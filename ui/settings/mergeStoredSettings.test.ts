import { describe, expect, it } from 'vitest';
import { mergeStoredSettings } from './mergeStoredSettings';
import { defaultSettings } from './Settings';

const allOn = { back: true, wrist: true, eyes: true };

describe('mergeStoredSettings', () => {
  it.each([null, undefined, 'settings', 1500, true, [], [{ focusDuration: 600 }]])(
    'runs with the defaults when %j is stored',
    (stored) => {
      expect(mergeStoredSettings(stored)).toEqual(defaultSettings);
    },
  );

  it.each([
    ['an empty record', {}],
    [
      'durations and breaks only',
      { focusDuration: 1800, breakDuration: 120, snoozeDuration: 60, breaks: { eyes: true } },
    ],
    ['breaks with back alone (the others stay disabled)', { breaks: { back: true } }],
    ['durations of 0, negative or fractional', { focusDuration: 0, breakDuration: -5, snoozeDuration: 0.5 }],
    [
      'every flag switched',
      { allowNotifications: false, autoBreak: true, autoFocus: false, awayAware: false, holdBreaksWhenBusy: false },
    ],
    [
      'away and hold times of 0, as the settings page leaves them while edited',
      { awayAfterMinutes: 0, holdAtMostMinutes: 0 },
    ],
    ['members the program does not know', { theme: 'dark', extra: { nested: [1] } }],
    ['an unknown boolean entry inside breaks', { breaks: { eyes: true, legs: true } }],
  ])('takes %s as stored, over the defaults', (_case, stored) => {
    expect(mergeStoredSettings(stored)).toStrictEqual({ ...defaultSettings, ...stored });
  });

  it.each([
    ['a text where a duration belongs', { focusDuration: '600', breakDuration: 60 }, { breakDuration: 60 }],
    [
      'durations that are not finite (a stored ±1e400 parses as ±Infinity)',
      { ...JSON.parse('{"focusDuration": 1e400, "breakDuration": -1e400}'), snoozeDuration: NaN },
      {},
    ],
    ['null in known fields', { focusDuration: null, breaks: null, autoBreak: null }, {}],
    [
      'non-boolean flags',
      { allowNotifications: 'false', autoBreak: 1, autoFocus: 0, awayAware: 'no', holdBreaksWhenBusy: 'off' },
      {},
    ],
    ['away and hold times that are not numbers', { awayAfterMinutes: '10', holdAtMostMinutes: [30] }, {}],
    ['breaks that are not an object', { breaks: ['back', 'eyes'] }, { breaks: allOn }],
    ['breaks that are a flag', { breaks: false }, { breaks: allOn }],
    [
      'non-boolean entries inside breaks',
      { breaks: { back: 'yes', wrist: false, eyes: 1 } },
      { breaks: { wrist: false } },
    ],
  ])('replaces %s by the defaults', (_case, stored, changes) => {
    expect(mergeStoredSettings(stored)).toStrictEqual({ ...defaultSettings, ...changes });
  });

  it('keeps the default field order and lists unknown members after it', () => {
    const merged = mergeStoredSettings({ mood: 'calm', autoFocus: false, focusDuration: 600 });
    expect(Object.keys(merged)).toEqual([...Object.keys(defaultSettings), 'mood']);
  });

  it('keeps the stored order of the break entries, which the rotation follows', () => {
    const merged = mergeStoredSettings({ breaks: { back: true, eyes: false, wrist: true } });
    expect(Object.keys(merged.breaks)).toEqual(['back', 'eyes', 'wrist']);
  });

  it('keeps a stored "__proto__" member as data, not as the prototype', () => {
    const merged = mergeStoredSettings(JSON.parse('{"__proto__": {"autoBreak": true}}'));
    expect(merged.autoBreak).toBe(false);
    expect(Object.getPrototypeOf(merged)).toBe(Object.prototype);
    expect(Object.hasOwn(merged, '__proto__')).toBe(true);
  });
});
