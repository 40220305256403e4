/**
 * Whole seconds as M:SS: minutes without leading zeros and without an upper limit, seconds
 * always two digits (1500 → "25:00", 65 → "1:05", 3600 → "60:00").
 */
export function formatTime(seconds: number): string {
  const minutes = Math.floor(seconds / 60);
  const rest = seconds % 60;
  return `${minutes}:${String(rest).padStart(2, '0')}`;
}
