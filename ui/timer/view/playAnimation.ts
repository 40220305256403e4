/**
 * Plays a one-off animation on `element` through the Web Animations API, leaving the element's own
 * style as the end state. Pages without the API (a test's bare DOM) simply show the end state.
 */
export function playAnimation(element: Element, keyframes: Keyframe[], options: KeyframeAnimationOptions): void {
  if (typeof element.animate === 'function') element.animate(keyframes, options);
}
