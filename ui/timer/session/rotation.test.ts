import { describe, expect, it } from 'vitest';
import type { BreakSelection, BreakType } from '../../settings';
import { nextBreakType } from './rotation';

/** The first `count` breaks of a new session, which starts its rotation from "back". */
function rotation(breaks: BreakSelection, count: number): BreakType[] {
  const order: BreakType[] = [];
  let current: BreakType = 'back';
  for (let i = 0; i < count; i++) order.push((current = nextBreakType(breaks, current)));
  return order;
}

describe('nextBreakType', () => {
  it.each<[string, BreakSelection, BreakType[]]>([
    [
      'all three, listed back, wrist, eyes',
      { back: true, wrist: true, eyes: true },
      ['wrist', 'eyes', 'back', 'wrist'],
    ],
    [
      'all three as the host hands them back',
      { back: true, eyes: true, wrist: true },
      ['eyes', 'wrist', 'back', 'eyes'],
    ],
    ['only back', { back: true, wrist: false, eyes: false }, ['back', 'back', 'back']],
    ['only back, the others missing', { back: true }, ['back', 'back']],
    ['none enabled', { back: false, wrist: false, eyes: false }, ['eyes', 'eyes', 'eyes']],
    ['back disabled at creation', { back: false, wrist: true, eyes: true }, ['wrist', 'eyes', 'wrist']],
  ])('%s', (_, breaks, expected) => {
    expect(rotation(breaks, expected.length)).toEqual(expected);
  });

  it('continues after a type that has been switched off since', () => {
    expect(nextBreakType({ back: true, wrist: false, eyes: true }, 'wrist')).toBe('back');
  });
});
