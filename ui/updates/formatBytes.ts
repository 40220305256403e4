const UNITS = ['Bytes', 'KB', 'MB', 'GB'] as const;

/**
 * A byte count as people read it: "0 Bytes", "500 Bytes", "1.5 KB", "5 MB". At most two decimals,
 * without trailing zeros. GB is the largest unit: a terabyte shows as "1024 GB", which is still
 * true, where a unit past the end of the list would show nonsense.
 */
export function formatBytes(bytes: number): string {
  if (bytes === 0) return '0 Bytes';
  // Whole powers by comparison, not by logarithm: floating logarithms may land just below a
  // whole number and put 1 MB in the KB row.
  let unit = 0;
  while (unit < UNITS.length - 1 && bytes >= 1024 ** (unit + 1)) unit += 1;
  const rounded = Math.round((bytes / 1024 ** unit) * 100) / 100;
  return `${rounded} ${UNITS[unit]}`;
}
