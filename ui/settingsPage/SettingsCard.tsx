import type { LucideIcon } from 'lucide-react';
import type { ReactNode } from 'react';
import { Card, CardContent, CardDescription, CardHeader, CardTitle } from '../components/card';

interface SettingsCardProps {
  title: string;
  icon?: LucideIcon;
  description?: ReactNode;
  children?: ReactNode;
}

/** One card of the page: a titled group of controls, the title a heading for screen readers. */
export function SettingsCard({ title, icon: Icon, description, children }: SettingsCardProps) {
  return (
    <Card>
      <CardHeader>
        <CardTitle role="heading" aria-level={3} className="flex items-center gap-2">
          {Icon && <Icon aria-hidden className="size-5" />}
          {title}
        </CardTitle>
        {description && <CardDescription>{description}</CardDescription>}
      </CardHeader>
      {children && <CardContent className="flex flex-col gap-4">{children}</CardContent>}
    </Card>
  );
}
