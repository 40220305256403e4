import { RefreshCw } from 'lucide-react';
import { Button } from '../components/button';
import { Progress } from '../components/progress';
import { useUpdaterContext, type UpdateAvailability } from '../updates';
import { SettingsCard } from './SettingsCard';
import { updateButtonOf } from './updateButton';

/** Why a copy that does not update itself offers nothing here. */
const notUpdatingHere: Partial<Record<UpdateAvailability, string>> = {
  'package-managed': "Stillwander is updated by your system's package manager.",
  'no-channel': 'Updates are not set up for this build.',
};

/** The update manager on the settings page: what it found, how a download goes, and its buttons. */
export function UpdateCard() {
  const updater = useUpdaterContext();
  const { status, updateInfo, progress, error, dismissError, downloadUpdate, availability } = updater;
  const notUpdating = availability && notUpdatingHere[availability];
  if (notUpdating) return <SettingsCard title="Update" icon={RefreshCw} description={notUpdating} />;
  const main = updateButtonOf(updater);
  return (
    <SettingsCard
      title="Update"
      icon={RefreshCw}
      description={updateInfo ? `New version available: ${updateInfo.version}` : 'You already have the latest version!'}
    >
      {error && (
        <div className="flex items-center justify-between gap-2">
          <p role="alert" className="text-sm text-destructive">
            {error}
          </p>
          <Button variant="ghost" size="sm" onClick={dismissError}>
            Dismiss
          </Button>
        </div>
      )}
      {status === 'downloading' && progress && <Progress aria-label="Download progress" value={progress.percentage} />}
      <div className="flex gap-2">
        <Button disabled={!main.enabled} onClick={main.onPress}>
          {main.label}
        </Button>
        {updateInfo && status === 'idle' && (
          <Button variant="secondary" onClick={() => void downloadUpdate()}>
            Download Update
          </Button>
        )}
      </div>
    </SettingsCard>
  );
}
