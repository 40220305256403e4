import { describe, expect, it } from 'vitest';
import { minutesText, secondsFromText } from './durationField';

describe('secondsFromText', () => {
  it.each([
    ['', 0],
    ['0', 0],
    ['5', 300],
    ['50', 3000],
    ['007', 420],
    ['999', 59940],
    // Nothing caps it, however long the number.
    ['100000', 6_000_000],
  ])('takes %j as %j seconds', (text, seconds) => {
    expect(secondsFromText(text)).toBe(seconds);
  });

  it.each(['12a', 'a', '-5', '+5', '1.5', '1,5', ' 5', '5 ', '1e3', '٣', '５', '0x1'])('refuses %j', (text) => {
    expect(secondsFromText(text)).toBeNull();
  });
});

describe('minutesText', () => {
  it.each([
    [0, ''],
    [60, '1'],
    [1500, '25'],
    [90, '1.5'],
    [59940, '999'],
    // A hand-edited file may hold any finite number; it shows as it comes.
    [20, String(20 / 60)],
    [-300, '-5'],
  ])('shows %j seconds as %j', (seconds, text) => {
    expect(minutesText(seconds)).toBe(text);
  });
});
