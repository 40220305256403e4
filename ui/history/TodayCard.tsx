import { CalendarCheck } from 'lucide-react';
import { Card, CardContent, CardHeader, CardTitle } from '../components/card';
import type { TodayFigures } from './figures';

/** Today's breaks and focus, and the streak of days with a break taken. */
export function TodayCard({ today, streak }: { today: TodayFigures; streak: number }) {
  const figures = [
    ['Breaks taken', today.taken],
    ['Skipped', today.skipped],
    ['Snoozed', today.snoozed],
    ['Minutes of focus', today.focusMinutes],
    ['Streak', `${streak} ${streak === 1 ? 'day' : 'days'}`],
  ] as const;
  return (
    <Card>
      <CardHeader>
        <CardTitle role="heading" aria-level={3} className="flex items-center gap-2">
          <CalendarCheck aria-hidden className="size-5" />
          Today
        </CardTitle>
      </CardHeader>
      <CardContent>
        {/* As many columns as fit with each figure and term on one line; the rest go on a new row. */}
        <dl className="grid grid-cols-[repeat(auto-fit,minmax(8.5rem,1fr))] gap-4">
          {figures.map(([term, value]) => (
            <div key={term} className="grid content-start gap-1">
              {/* The term comes first for screen readers, under its figure on screen. */}
              <dt className="row-start-2 text-sm text-muted-foreground">{term}</dt>
              <dd className="row-start-1 text-2xl font-semibold whitespace-nowrap tabular-nums">{value}</dd>
            </div>
          ))}
        </dl>
        <p className="mt-4 text-sm text-muted-foreground">The streak counts the days in a row with a break taken.</p>
      </CardContent>
    </Card>
  );
}
