import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { installFakeWindowMedia } from '../../test/fakeWindowMedia';
import { recordAnimations } from '../../test/recordAnimations';
import { TimeDisplay, type TimeDisplayProps } from './TimeDisplay';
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
      expect(keyframes[0]).toEqual({ transform: 'translateY(-20px)', opacity: 0 });
      expect(options).toEqual({ duration: 200, easing: 'ease-out' });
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

describe('TimeDisplay status line', () => {
  it.each([
    ['running', { isPaused: false, isTimerActive: true }, 'Stay focused!', '1'],
    ['paused part-way', { isPaused: true, isTimerActive: true }, 'Paused', '0.5'],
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
      expect(status()).toHaveStyle({ opacity: '0.5' });
      unmount();
    }
    expect(idleMessages).toEqual(expect.arrayContaining([...seen]));
    expect(seen.size).toBeGreaterThan(1);

    render(<TimeDisplay {...running} isPaused isTimerActive />);
    expect(idleMessages).not.toContain(status().textContent);
  });
});
