import { useEffect, useRef } from 'react';

/**
 * A polite live region, out of sight, that tells screen readers `text` whenever it changes. The
 * region is put in place empty and given its text just after, by hand: a region that arrives with
 * its text (a dialog that opens with one in it) would not be read.
 */
export function Announcement({ text }: { text: string }) {
  const region = useRef<HTMLParagraphElement>(null);
  useEffect(() => {
    if (region.current) region.current.textContent = text;
  }, [text]);
  return <p ref={region} role="status" className="sr-only" />;
}
