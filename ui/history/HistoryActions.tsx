import { Download, Trash2 } from 'lucide-react';
import { Button } from '../components/button';
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../components/card';
import { ConfirmDialog } from '../components/ConfirmDialog';
import { useHistoryActions } from './useHistoryActions';

/** "Export…" to a CSV file of the user's choosing, and "Clear history" once they confirm it. */
export function HistoryActions({ onCleared }: { onCleared(): void }) {
  const actions = useHistoryActions(onCleared);
  return (
    <Card>
      <CardHeader>
        <CardTitle role="heading" aria-level={3}>
          Your data
        </CardTitle>
        <CardDescription>The history stays on this computer. Nothing of it is sent anywhere.</CardDescription>
      </CardHeader>
      <CardContent className="flex flex-wrap gap-3">
        <Button variant="outline" onClick={actions.exportAll} disabled={actions.isExporting}>
          <Download aria-hidden />
          Export…
        </Button>
        <Button variant="destructive" onClick={actions.askToClear}>
          <Trash2 aria-hidden />
          Clear history
        </Button>
      </CardContent>
      <ConfirmDialog
        open={actions.isConfirmingClear}
        title="Clear history?"
        description="Every focus and break recorded on this computer will be deleted. This cannot be undone."
        keepLabel="No, Keep"
        confirmLabel="Yes, Clear"
        onConfirm={actions.clearAll}
        onCancel={actions.keepHistory}
      />
    </Card>
  );
}
