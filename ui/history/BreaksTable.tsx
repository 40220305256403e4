import { cn } from '../components/cn';
import { AREA_NAMES } from './areas';
import { fullDayLabel } from './dayLabels';
import { BODY_AREAS, type DayFigures } from './figures';

const GROUPS = [
  { of: 'taken', title: 'Taken' },
  { of: 'skipped', title: 'Skipped' },
] as const;

export interface BreaksTableProps {
  id: string;
  days: DayFigures[];
  caption: string;
  /** Shown to everyone; otherwise only screen readers find it. */
  visible: boolean;
}

/** The chart's figures as a table: a row a day, the breaks taken and skipped per body area. */
export function BreaksTable({ id, days, caption, visible }: BreaksTableProps) {
  return (
    <div className={visible ? 'overflow-x-auto' : 'contents'}>
      <table id={id} className={cn(visible ? 'w-full text-sm tabular-nums' : 'sr-only')}>
        <caption className="sr-only">{caption}</caption>
        <thead>
          <tr className="text-muted-foreground">
            <th scope="col" rowSpan={2} className="py-1 text-left font-medium">
              Day
            </th>
            {GROUPS.map(({ of, title }) => (
              <th key={of} scope="colgroup" colSpan={BODY_AREAS.length} className="py-1 text-center font-medium">
                {title}
              </th>
            ))}
          </tr>
          <tr className="border-b text-muted-foreground">
            {GROUPS.flatMap(({ of, title }) =>
              BODY_AREAS.map((area) => (
                <th key={`${of}-${area}`} scope="col" className="py-1 text-right font-normal">
                  <span className="sr-only">{title}: </span>
                  {AREA_NAMES[area]}
                </th>
              )),
            )}
          </tr>
        </thead>
        <tbody>
          {days.map((day) => (
            <tr key={day.day} className="border-b last:border-0">
              <th scope="row" className="py-1 text-left font-normal">
                {fullDayLabel(day.day)}
              </th>
              {GROUPS.flatMap(({ of }) =>
                BODY_AREAS.map((area) => (
                  <td key={`${of}-${area}`} className="py-1 text-right">
                    {day[of][area]}
                  </td>
                )),
              )}
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}
