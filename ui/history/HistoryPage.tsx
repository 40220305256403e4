import { History, TriangleAlert } from 'lucide-react';
import type { ReactNode } from 'react';
import { isHostPresent } from '../bridge';
import { Button } from '../components/button';
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../components/card';
import { PageSection } from '../components/PageSection';
import { BreaksCard } from './BreaksCard';
import { HistoryActions } from './HistoryActions';
import { TodayCard } from './TodayCard';
import { useHistory } from './useHistory';

const BROWSER_MESSAGE = 'Your history is kept by the desktop app.';

/**
 * The history view: today's breaks and focus, the streak, and the breaks of the last days as a
 * chart, with export and clearing. Only the desktop app keeps a history; in a browser the page
 * says so and asks nothing.
 */
export function HistoryPage() {
  return (
    <PageSection id="history-heading" title="History" icon={History}>
      {isHostPresent() ? <HostHistory /> : <p className="text-muted-foreground">{BROWSER_MESSAGE}</p>}
    </PageSection>
  );
}

function HostHistory() {
  const { state, reload } = useHistory();
  if (state.status === 'loading')
    return (
      <p role="status" className="text-muted-foreground">
        Loading your history…
      </p>
    );
  if (state.status === 'failed')
    return (
      <Notice title="Your history could not be loaded">
        <p role="alert" className="text-sm text-muted-foreground">
          {state.error}
        </p>
        <div>
          <Button variant="outline" onClick={reload}>
            Try again
          </Button>
        </div>
      </Notice>
    );

  const { data } = state;
  return (
    <div className="flex flex-col gap-6">
      {data.movedAside && (
        <Notice title="The history file was damaged">
          <p className="text-sm text-muted-foreground">
            It was set aside as <span className="font-mono break-all">{data.movedAside}</span> in the app&apos;s data
            folder, and a new history was started. What was recorded before is not shown.
          </p>
        </Notice>
      )}
      {data.isEmpty ? (
        <Card>
          <CardHeader>
            <CardTitle role="heading" aria-level={3}>
              No breaks recorded yet
            </CardTitle>
            <CardDescription>
              Focus and breaks from the timer show up here, with a chart of the last 30 days.
            </CardDescription>
          </CardHeader>
        </Card>
      ) : (
        <>
          <TodayCard today={data.today} streak={data.streak} />
          <BreaksCard days={data.days} />
        </>
      )}
      <HistoryActions onCleared={reload} />
    </div>
  );
}

/** A card that tells of something wrong, with what can be done about it. */
function Notice({ title, children }: { title: string; children: ReactNode }) {
  return (
    <Card className="border-amber-500/50">
      <CardHeader>
        <CardTitle role="heading" aria-level={3} className="flex items-center gap-2">
          <TriangleAlert aria-hidden className="size-5 text-amber-600 dark:text-amber-400" />
          {title}
        </CardTitle>
      </CardHeader>
      <CardContent className="flex flex-col gap-4">{children}</CardContent>
    </Card>
  );
}
