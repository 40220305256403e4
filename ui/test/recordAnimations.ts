import { onTestFinished } from 'vitest';

export interface RecordedAnimation {
  element: Element;
  keyframes: Keyframe[];
  options: KeyframeAnimationOptions;
}

/**
 * Gives jsdom (which has no Web Animations) an `Element.prototype.animate` that records each call
 * for the current test instead of playing it; the list is emptied with `clear()`.
 */
export function recordAnimations(): { played: RecordedAnimation[]; clear(): void } {
  const played: RecordedAnimation[] = [];
  const descriptor = Object.getOwnPropertyDescriptor(Element.prototype, 'animate');
  Object.defineProperty(Element.prototype, 'animate', {
    configurable: true,
    writable: true,
    value(this: Element, keyframes: Keyframe[], options: KeyframeAnimationOptions) {
      played.push({ element: this, keyframes, options });
      return {} as Animation;
    },
  });
  onTestFinished(() => {
    if (descriptor) Object.defineProperty(Element.prototype, 'animate', descriptor);
    else delete (Element.prototype as Partial<Element>).animate;
  });
  return { played, clear: () => played.splice(0) };
}
