import { Group } from '@visx/group';
import { scaleBand, scaleLinear } from '@visx/scale';
import { BarStack } from '@visx/shape';
import type { HistoryBreakType } from '../bridge';
import { cn } from '../components/cn';
import { usePrefersReducedMotion } from '../components/usePrefersReducedMotion';
import { useElementWidth } from './useElementWidth';
import { AREA_COLOURS } from './areas';
import { shortDayLabel } from './dayLabels';
import { allAreas, BODY_AREAS, type DayFigures } from './figures';

// In CSS pixels: as wide as the card, so the labels keep their size on a narrow window.
const FALLBACK_WIDTH = 600;
const HEIGHT = 220;
const MARGIN = { top: 8, right: 4, bottom: 24, left: 28 };
const PLOT_HEIGHT = HEIGHT - MARGIN.top - MARGIN.bottom;

/** A day's two stacks: the breaks taken beside the breaks skipped. */
const STACKS = ['taken', 'skipped'] as const;

/** Labels under every bar of a week, under every fifth day of a month (counted back from today). */
const isLabelled = (index: number, count: number) => count <= 7 || (count - 1 - index) % 5 === 0;

export interface BreaksChartProps {
  days: DayFigures[];
  /** What the chart shows, in words, for those who cannot see it. */
  label: string;
}

/**
 * Bars per day: the breaks taken beside those skipped, each stacked by body area. It is a picture
 * with a name for screen readers; its figures are in the table beside it. The bars grow in when
 * they appear, unless the user asks for less motion.
 */
export function BreaksChart({ days, label }: BreaksChartProps) {
  const grows = !usePrefersReducedMotion();
  const [measured, width] = useElementWidth(FALLBACK_WIDTH);
  const plotWidth = Math.max(100, width - MARGIN.left - MARGIN.right);
  const most = Math.max(1, ...days.flatMap(({ taken, skipped }) => [allAreas(taken), allAreas(skipped)]));
  const x = scaleBand({ domain: days.map(({ day }) => day), range: [0, plotWidth], padding: 0.3 });
  const y = scaleLinear({ domain: [0, most], range: [PLOT_HEIGHT, 0], nice: true });
  // Only whole counts are worth a line.
  const ticks = y.ticks(Math.min(4, most)).filter(Number.isInteger);
  const barWidth = x.bandwidth() / 2;

  return (
    <div ref={measured}>
      {/* As wide as its box, drawn to the width measured: a width of its own would hold the box
          (and the whole main area) at least that wide once the window narrows. */}
      <svg
        role="img"
        aria-label={label}
        width="100%"
        height={HEIGHT}
        className="block text-muted-foreground"
        data-testid="breaks-chart"
      >
        <Group left={MARGIN.left} top={MARGIN.top}>
          {ticks.map((tick) => (
            <g key={tick} transform={`translate(0, ${y(tick)})`}>
              <line x2={plotWidth} className="stroke-border" />
              <text x={-6} dy="0.32em" textAnchor="end" className="fill-current text-xs">
                {tick}
              </text>
            </g>
          ))}
          {STACKS.map((of, side) => (
            <BarStack<DayFigures, HistoryBreakType>
              key={of}
              data={days}
              keys={[...BODY_AREAS]}
              value={(day, area) => day[of][area]}
              x={({ day }) => day}
              xScale={x}
              yScale={y}
              color={() => ''}
            >
              {(stacks) =>
                stacks.flatMap((stack) =>
                  stack.bars
                    .filter((bar) => bar.height > 0)
                    .map((bar) => (
                      <rect
                        key={`${bar.bar.data.day}-${stack.key}`}
                        data-testid={`bar-${of}-${stack.key}`}
                        x={bar.x + side * barWidth}
                        y={bar.y}
                        width={Math.max(1, barWidth - 1)}
                        height={bar.height}
                        className={cn(
                          AREA_COLOURS[stack.key][of],
                          grows && 'origin-bottom animate-grow-up [transform-box:fill-box]',
                        )}
                      />
                    )),
                )
              }
            </BarStack>
          ))}
          <line y1={PLOT_HEIGHT} y2={PLOT_HEIGHT} x2={plotWidth} className="stroke-current" />
          {days.map(({ day }, index) =>
            isLabelled(index, days.length) ? (
              <text
                key={day}
                x={(x(day) ?? 0) + x.bandwidth() / 2}
                y={PLOT_HEIGHT + 16}
                textAnchor="middle"
                className="fill-current text-xs"
              >
                {shortDayLabel(day, days.length)}
              </text>
            ) : null,
          )}
        </Group>
      </svg>
    </div>
  );
}
