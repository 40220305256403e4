/** Ring colours by the elapsed share of the phase: `end` first, `middle` from 30 %, `start` from 70 %. */
export const progressColors = {
  start: '#A8E6CF',
  middle: '#AEDFF7',
  end: '#D7C7F4',
} as const;

export function ringColor(progress: number): string {
  if (progress >= 70) return progressColors.start;
  if (progress >= 30) return progressColors.middle;
  return progressColors.end;
}
