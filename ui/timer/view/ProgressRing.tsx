import { memo, useLayoutEffect, useRef, type ReactNode } from 'react';
import { usePrefersReducedMotion } from '../../components/usePrefersReducedMotion';
import { playAnimation } from './playAnimation';

const RADIUS = 120;
/** Length of the ring's circle in drawing units: the arc is one dash of it. */
export const CIRCUMFERENCE = 2 * Math.PI * RADIUS;

/**
 * Smallest change of `progress` (percent) worth a glide. A long phase moves the ring by less than
 * a pixel a second, where a glide would look like a jump anyway but cost a repaint for each of its
 * frames; such steps are drawn at once. Resets and short phases still glide.
 */
const MIN_GLIDE_PERCENT = 1;

/** How far the dash is shifted back so that `progress` percent of the circle shows. */
export function dashOffset(progress: number): number {
  return CIRCUMFERENCE - (Math.min(100, Math.max(0, progress)) / 100) * CIRCUMFERENCE;
}

export interface ProgressRingProps {
  /** Elapsed share of the phase, 0 to 100. */
  progress: number;
  /** Colour of the arc. */
  color: string;
  /**
   * Drawn centred inside the ring. The time display belongs here: the ring's box contains its
   * layout and paint, and the digits and the arc change in the same frame each second; kept in one
   * contained box those changes are laid out and repainted there, while two separate boxes would
   * make the web view lay out and repaint the whole window.
   */
  children?: ReactNode;
}

/**
 * A 16rem ring that fills clockwise from the top with the elapsed share of the phase, gliding to
 * each new value (growing from empty when it first shows).
 */
export const ProgressRing = memo(function ProgressRing({ progress, color, children }: ProgressRingProps) {
  const arc = useRef<SVGCircleElement>(null);
  // The offset drawn last; the ring starts empty, so the first value grows from there.
  const shownProgress = useRef(0);
  const reducedMotion = usePrefersReducedMotion();

  // The offset is set here rather than rendered, so the glide starts from the value drawn last.
  useLayoutEffect(() => {
    const from = shownProgress.current;
    shownProgress.current = progress;
    arc.current!.style.strokeDashoffset = String(dashOffset(progress));
    if (reducedMotion || Math.abs(progress - from) < MIN_GLIDE_PERCENT) return;
    playAnimation(arc.current!, [{ strokeDashoffset: dashOffset(from) }, { strokeDashoffset: dashOffset(progress) }], {
      duration: 300,
      easing: 'ease-in-out',
    });
  }, [progress, reducedMotion]);

  return (
    <div className="relative size-64 contain-strict">
      <svg
        viewBox="0 0 250 250"
        className="size-full"
        role="progressbar"
        aria-label="Elapsed"
        aria-valuemin={0}
        aria-valuemax={100}
        aria-valuenow={Math.round(progress)}
      >
        {/* Turned back a quarter so the ring starts at the top. */}
        <g transform="rotate(-90 125 125)" fill="none" strokeWidth={6}>
          <circle cx={125} cy={125} r={RADIUS} className="stroke-gray-500" />
          <circle
            ref={arc}
            data-part="arc"
            cx={125}
            cy={125}
            r={RADIUS}
            stroke={color}
            strokeLinecap="round"
            strokeDasharray={CIRCUMFERENCE}
            style={{ strokeDashoffset: CIRCUMFERENCE }}
          />
        </g>
      </svg>
      {children !== undefined && (
        <div className="absolute inset-0 flex flex-col items-center justify-center">{children}</div>
      )}
    </div>
  );
});
