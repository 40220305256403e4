import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { installFakeWindowMedia } from '../../test/fakeWindowMedia';
import { recordAnimations } from '../../test/recordAnimations';
import { TimeDisplay, type TimeDisplayProps } from './TimeDisplay';
import { dropInKeyframes, dropInTiming, easeOut } from './dropInFrames';
import { idleMessages } from './StatusLine';

const running: TimeDisplayProps = {
  time: '25:00',
  nextActivity: 'Stay focused!',
  isPaused: false,
  isTimerActive: true,
};
const status = () => document.querySelector<HTMLElement>('[data-part=status]')!;

describe('TimeDisplay digits', () => {
  /** The positions of the characters that entered when the time changed from `before` to `after`. */
  function enteringPositions(before: string, after: string): number[] {
    const animations = recordAnimations();
    const { rerender } = render(<TimeDisplay {...running} time={before} />);
    rerender(<TimeDisplay {...running} time={after} />);
    const cells = [...screen.getByRole('timer').children];
    expect(screen.getByRole('timer')).toHaveTextContent(after);
    expect(screen.getByRole('timer')).toHaveAccessibleName(after);
    for (const { keyframes, options } of animations.played) {
      expect(keyframes).toBe(dropInKeyframes);
      expect(options).toBe(dropInTiming);
    }
    return animations.played.map(({ element }) => cells.indexOf(element));
  }

  it.each([
    ['25:00', '24:59', [1, 3, 4]],
    ['24:59', '24:58', [4]],
    ['10:00', '9:59', [0, 1, 2, 3]],
    ['9:59', '10:00', [0, 1, 2, 3, 4]],
    ['5:00', '5:00', []],
  ])('from %s to %s animates the characters at %j', (before, after, positions) => {
    expect(enteringPositions(before, after)).toEqual(positions);
  });

  it('keeps the text nodes and rewrites their data on a tick', () => {
    const { rerender } = render(<TimeDisplay {...running} time="24:59" />);
    const texts = [...screen.getByRole('timer').children].map((cell) => cell.firstChild);
    rerender(<TimeDisplay {...running} time="24:58" />);
    expect([...screen.getByRole('timer').children].map((cell) => cell.firstChild)).toEqual(texts);
  });

  it('stands still on first display and for a user who asks for less motion', () => {
    installFakeWindowMedia({ prefersReducedMotion: true });
    const animations = recordAnimations();
    const { rerender } = render(<TimeDisplay {...running} time="25:00" />);
    rerender(<TimeDisplay {...running} time="24:59" />);
    expect(screen.getByRole('timer')).toHaveTextContent('24:59');
    expect(animations.played).toEqual([]);
  });
});

describe('a digit dropping in', () => {
  const rise = (keyframe: Keyframe) => Number(/translateY\((-?[\d.]+)px\)/.exec(String(keyframe.transform))![1]);

  it('falls from 20 px above and transparent to its place in 0.2 s, fast first and slow at the end', () => {
    const first = dropInKeyframes[0];
    const last = dropInKeyframes[dropInKeyframes.length - 1];
    expect([rise(first), first.opacity, first.offset]).toEqual([-20, 0, 0]);
    expect([rise(last), last.opacity, last.offset]).toEqual([0, 1, 1]);
    expect(dropInTiming.duration).toBe(200);

    const shares = dropInKeyframes.map((keyframe) => keyframe.opacity as number);
    const steps = shares.slice(1).map((share, index) => share - shares[index]);
    // ease-out: every step covers less ground than the one before, and each frame keeps to its path.
    steps.slice(1).forEach((step, index) => expect(step).toBeLessThan(steps[index]));
    dropInKeyframes.forEach((keyframe) =>
      expect(rise(keyframe)).toBeCloseTo(-20 * (1 - (keyframe.opacity as number)), 6),
    );
    // CSS ease-out halfway through the time has gone 68.5 % of the way.
    expect(easeOut(0.5)).toBeCloseTo(0.685, 3);
  });
});

describe('TimeDisplay status line', () => {
  it.each([
    ['running', { isPaused: false, isTimerActive: true }, 'Stay focused!', '1'],
    ['paused part-way', { isPaused: true, isTimerActive: true }, 'Paused', '0.9'],
  ])('%s shows %j', (_state, flags, text, opacity) => {
    render(<TimeDisplay {...running} {...flags} />);
    expect(status().textContent).toBe(text);
    expect(status()).toHaveStyle({ opacity });
  });

  it('shows an idle message, picked anew, only while nothing has elapsed', () => {
    const seen = new Set<string>();
    for (let draw = 0; draw < 40; draw++) {
      const { unmount } = render(<TimeDisplay {...running} nextActivity="" isPaused isTimerActive={false} />);
      seen.add(status().textContent!);
      expect(status()).toHaveStyle({ opacity: '0.9' });
      unmount();
    }
    expect(idleMessages).toEqual(expect.arrayContaining([...seen]));
    expect(seen.size).toBeGreaterThan(1);

    render(<TimeDisplay {...running} isPaused isTimerActive />);
    expect(idleMessages).not.toContain(status().textContent);
  });
});
