/**
 * The drop-in of a digit as a few still frames. The window is drawn without a GPU, where every
 * frame of an animation is a repaint of its own: a smooth 0.2 s drop at the display's rate is a
 * dozen frames each second. Measured with a focus running and the window shown, five frames
 * along the same ease-out path cost about 1.6 CPU-seconds a minute more than no drop at all, and
 * three about 0.9; at 0.2 s three frames still read as a drop.
 */
const DROP_IN_STEPS = 3;
const DROP_PX = 20;
const DROP_IN_MS = 200;

/** The y of CSS `ease-out`, cubic-bezier(0, 0, 0.58, 1), at time share `x`. */
export function easeOut(x: number): number {
  if (x <= 0 || x >= 1) return Math.min(1, Math.max(0, x));
  // Bisect the curve's parameter for x; both coordinates rise monotonically with it.
  const curve = (t: number, p2: number) => 3 * (1 - t) * t * t * p2 + t * t * t;
  let low = 0;
  let high = 1;
  for (let round = 0; round < 30; round++) {
    const middle = (low + high) / 2;
    if (curve(middle, 0.58) < x) low = middle;
    else high = middle;
  }
  return curve((low + high) / 2, 1);
}

/** Keyframes from 20 px above and transparent to the digit's place, one per step of the drop. */
export const dropInKeyframes: Keyframe[] = Array.from({ length: DROP_IN_STEPS + 1 }, (_, step) => {
  const share = easeOut(step / DROP_IN_STEPS);
  return { offset: step / DROP_IN_STEPS, transform: `translateY(${-DROP_PX * (1 - share)}px)`, opacity: share };
});

/** Holds each frame for a third of the drop, so only those frames are drawn. */
export const dropInTiming: KeyframeAnimationOptions = {
  duration: DROP_IN_MS,
  easing: `steps(${DROP_IN_STEPS}, jump-end)`,
};
