import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { toast } from 'sonner';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeWindowMedia } from '../test/fakeWindowMedia';
import { Toaster } from './Toaster';

/** Lets time pass in short slices, so timers that effects start on the way run too, as in real time. */
function advance(ms: number) {
  for (let left = ms; left >= 0; left -= 50) act(() => vi.advanceTimersByTime(Math.min(50, left)));
}

/** Raises messages the way any part of the UI does; they arrive on the next turn. */
function raise(...send: Array<() => unknown>) {
  act(() => send.forEach((one) => one()));
  advance(0);
}

const visibleTitles = () =>
  screen
    .queryAllByRole('listitem')
    .filter((item) => item.getAttribute('data-visible') === 'true')
    .map((item) => item.textContent);

describe('Toaster', () => {
  beforeEach(() => {
    installFakeWindowMedia();
  });

  describe('over time', () => {
    beforeEach(() => vi.useFakeTimers());
    afterEach(() => vi.useRealTimers());

    it('shows three of four messages at once, newest first; the fourth comes into view when one goes', () => {
      render(<Toaster />);
      let newest: string | number = '';
      raise(
        () => toast('One'),
        () => toast('Two'),
        () => toast('Three'),
        () => (newest = toast('Four')),
      );
      expect(visibleTitles()).toEqual(['Four', 'Three', 'Two']);

      act(() => void toast.dismiss(newest));
      advance(1000);
      expect(visibleTitles()).toEqual(['Three', 'Two', 'One']);
    });

    it('keeps the fourth of four messages raised at once until one goes, then shows it for its 4 s', () => {
      render(<Toaster />);
      raise(
        () => toast.error('One', { description: 'Kept as raised' }),
        () => toast('Two'),
        () => toast('Three'),
        () => toast('Four'),
      );
      advance(3900);
      expect(visibleTitles()).toEqual(['Four', 'Three', 'Two']);
      advance(1000);
      expect(visibleTitles()).toEqual(['OneKept as raised']);
      expect(screen.getByRole('listitem')).toHaveAttribute('data-type', 'error');
      advance(3500);
      expect(visibleTitles()).toEqual(['OneKept as raised']);
      advance(1000);
      expect(visibleTitles()).toEqual([]);
    });

    it('closes a message after 4 s unless its sender gives another length', () => {
      render(<Toaster />);
      raise(
        () => toast.info('Short'),
        () => toast.success('Long', { duration: 10_000 }),
      );
      advance(3999);
      expect(visibleTitles()).toEqual(['Long', 'Short']);
      advance(1000);
      expect(visibleTitles()).toEqual(['Long']);
    });
  });

  it('moves the keyboard focus to the messages with Alt+T', async () => {
    render(<Toaster />);
    act(() => void toast('Saved'));
    const message = await screen.findByRole('listitem');
    expect(message.closest('ol')).not.toHaveFocus();

    await userEvent.keyboard('{Alt>}t{/Alt}');
    expect(message.closest('ol')).toHaveFocus();
  });
});
