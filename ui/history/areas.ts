import type { HistoryBreakType } from '../bridge';

/** How the page names each body area. */
export const AREA_NAMES: Readonly<Record<HistoryBreakType, string>> = { back: 'Back', wrist: 'Wrists', eyes: 'Eyes' };

/**
 * The colour of each body area: a taken break's bar is filled with it, a skipped one's is a faint
 * fill in its outline, and the legend's swatch shows it.
 */
export const AREA_COLOURS: Readonly<Record<HistoryBreakType, { taken: string; skipped: string; swatch: string }>> = {
  back: { taken: 'fill-chart-back', skipped: 'fill-chart-back/25 stroke-chart-back', swatch: 'bg-chart-back' },
  wrist: { taken: 'fill-chart-wrist', skipped: 'fill-chart-wrist/25 stroke-chart-wrist', swatch: 'bg-chart-wrist' },
  eyes: { taken: 'fill-chart-eyes', skipped: 'fill-chart-eyes/25 stroke-chart-eyes', swatch: 'bg-chart-eyes' },
};
