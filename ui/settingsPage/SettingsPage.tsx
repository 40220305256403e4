import { Settings as Gear } from 'lucide-react';
import { PageSection } from '../components/PageSection';
import { AutomationCard } from './AutomationCard';
import { AutoStartCard } from './AutoStartCard';
import { AwayCard } from './AwayCard';
import { DontInterruptCard } from './DontInterruptCard';
import { IntervalsCard } from './IntervalsCard';
import { NotificationsCard } from './NotificationsCard';
import { PresetsCard } from './PresetsCard';
import { ResetCard } from './ResetCard';
import { ThemeCard } from './ThemeCard';
import { UpdateCard } from './UpdateCard';
import { VersionFooter } from './VersionFooter';

/**
 * The settings view. It keeps nothing of its own but the start-at-login switch and the version:
 * every change goes straight to the settings, the theme, the update manager or the host.
 */
export function SettingsPage() {
  return (
    <PageSection id="settings-heading" title="Settings" icon={Gear}>
      <div className="flex flex-col gap-6">
        <PresetsCard />
        <IntervalsCard />
        <AutomationCard />
        <AwayCard />
        <DontInterruptCard />
        <NotificationsCard />
        <AutoStartCard />
        <ThemeCard />
        <ResetCard />
        <UpdateCard />
      </div>
      <VersionFooter />
    </PageSection>
  );
}
