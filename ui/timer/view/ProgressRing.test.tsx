import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { installFakeWindowMedia } from '../../test/fakeWindowMedia';
import { recordAnimations } from '../../test/recordAnimations';
import { CIRCUMFERENCE, ProgressRing } from './ProgressRing';

const arcOf = (container: HTMLElement) => container.querySelector<SVGCircleElement>('[data-part=arc]')!;
const offsetOf = (container: HTMLElement) => Number(arcOf(container).style.strokeDashoffset);

describe('ProgressRing', () => {
  it.each([
    [0, CIRCUMFERENCE],
    [50, CIRCUMFERENCE / 2],
    [100, 0],
  ])('at %i %% shifts the one dash of the circle by %f', (progress, offset) => {
    const { container } = render(<ProgressRing progress={progress} color="#AEDFF7" />);
    expect(CIRCUMFERENCE).toBeCloseTo(753.98, 2);
    expect(arcOf(container)).toHaveAttribute('stroke-dasharray', String(CIRCUMFERENCE));
    expect(arcOf(container)).toHaveAttribute('stroke', '#AEDFF7');
    expect(offsetOf(container)).toBeCloseTo(offset, 6);
  });

  it('grows from empty on first display, glides to a new value and draws a sub-pixel tick at once', () => {
    const animations = recordAnimations();
    const { container, rerender } = render(<ProgressRing progress={40} color="#AEDFF7" />);
    const glide = (from: number, to: number) => ({
      element: arcOf(container),
      keyframes: [{ strokeDashoffset: from }, { strokeDashoffset: to }],
      options: { duration: 300, easing: 'ease-in-out' },
    });
    expect(animations.played).toEqual([glide(CIRCUMFERENCE, CIRCUMFERENCE * 0.6)]);

    animations.clear();
    rerender(<ProgressRing progress={40.5} color="#AEDFF7" />);
    expect(animations.played).toEqual([]);
    expect(offsetOf(container)).toBeCloseTo(CIRCUMFERENCE * 0.595, 6);

    rerender(<ProgressRing progress={0} color="#D7C7F4" />);
    expect(animations.played).toEqual([glide(CIRCUMFERENCE * 0.595, CIRCUMFERENCE)]);
  });

  it('jumps without gliding for a user who asks for less motion', () => {
    installFakeWindowMedia({ prefersReducedMotion: true });
    const animations = recordAnimations();
    const { container, rerender } = render(<ProgressRing progress={30} color="#AEDFF7" />);
    rerender(<ProgressRing progress={0} color="#D7C7F4" />);
    expect(animations.played).toEqual([]);
    expect(offsetOf(container)).toBeCloseTo(CIRCUMFERENCE, 6);
  });

  it('reports the elapsed share and draws its children inside the ring', () => {
    const { getByRole } = render(
      <ProgressRing progress={49.6} color="#AEDFF7">
        <span>25:00</span>
      </ProgressRing>,
    );
    expect(getByRole('progressbar', { name: 'Elapsed' })).toHaveAttribute('aria-valuenow', '50');
    expect(getByRole('progressbar').parentElement).toHaveTextContent('25:00');
  });
});
