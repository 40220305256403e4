import { ChartColumn } from 'lucide-react';
import { useId, useState } from 'react';
import { Button } from '../components/button';
import { Card, CardContent, CardHeader, CardTitle } from '../components/card';
import { cn } from '../components/cn';
import { AREA_COLOURS, AREA_NAMES } from './areas';
import { BreaksChart } from './BreaksChart';
import { BreaksTable } from './BreaksTable';
import { allAreas, BODY_AREAS, type DayFigures } from './figures';

const PERIODS = [7, 30] as const;

const sum = (days: DayFigures[], of: 'taken' | 'skipped') => days.reduce((all, day) => all + allAreas(day[of]), 0);

const plural = (count: number, one: string, many: string) => `${count} ${count === 1 ? one : many}`;

/**
 * The breaks per day of the last 7 or 30 days, as a chart and as a table: the table is always
 * there for screen readers, and shows for everyone on "Show as table" ("Show as chart" goes back).
 */
export function BreaksCard({ days }: { days: DayFigures[] }) {
  const [period, setPeriod] = useState<(typeof PERIODS)[number]>(7);
  const [showsTable, setShowsTable] = useState(false);
  const tableId = useId();
  const shown = days.slice(-period);
  const caption = `Breaks per day, last ${period} days`;
  const label = `${caption}: ${plural(sum(shown, 'taken'), 'break', 'breaks')} taken, ${sum(shown, 'skipped')} skipped, by body area. The table has every day's figures.`;

  return (
    <Card>
      <CardHeader className="flex flex-wrap items-center justify-between gap-3">
        <CardTitle role="heading" aria-level={3} className="flex items-center gap-2">
          <ChartColumn aria-hidden className="size-5" />
          Breaks per day
        </CardTitle>
        <div role="group" aria-label="Period" className="flex gap-1 rounded-lg bg-muted p-1">
          {PERIODS.map((days) => (
            <Button
              key={days}
              size="sm"
              variant={period === days ? 'outline' : 'ghost'}
              aria-pressed={period === days}
              onClick={() => setPeriod(days)}
            >
              Last {days} days
            </Button>
          ))}
        </div>
      </CardHeader>
      <CardContent className="flex flex-col gap-4">
        {!showsTable && <BreaksChart days={shown} label={label} />}
        {!showsTable && <Legend />}
        <BreaksTable id={tableId} days={shown} caption={caption} visible={showsTable} />
        <div>
          {/* Named after what a press does next, so the name never says what is already shown. */}
          <Button variant="outline" size="sm" aria-controls={tableId} onClick={() => setShowsTable((shows) => !shows)}>
            {showsTable ? 'Show as chart' : 'Show as table'}
          </Button>
        </div>
      </CardContent>
    </Card>
  );
}

/** What the colours and the faint bars mean; the table says the same in words. */
function Legend() {
  return (
    <ul aria-hidden className="flex flex-wrap gap-x-4 gap-y-1 text-sm text-muted-foreground">
      {BODY_AREAS.map((area) => (
        <li key={area} className="flex items-center gap-1.5">
          <span className={cn('size-3 rounded-sm', AREA_COLOURS[area].swatch)} />
          {AREA_NAMES[area]}
        </li>
      ))}
      <li className="flex items-center gap-1.5">
        <span className="size-3 rounded-sm bg-foreground" />
        Taken
      </li>
      <li className="flex items-center gap-1.5">
        <span className="size-3 rounded-sm border border-foreground bg-foreground/25" />
        Skipped
      </li>
    </ul>
  );
}
