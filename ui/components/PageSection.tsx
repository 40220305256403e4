import type { LucideIcon } from 'lucide-react';
import type { ReactNode } from 'react';

interface PageSectionProps {
  /** The id of the heading, which names the section. */
  id: string;
  title: string;
  icon: LucideIcon;
  children: ReactNode;
}

/** A view of the main layout: its title as the heading of the page, its icon beside it, then the view. */
export function PageSection({ id, title, icon: Icon, children }: PageSectionProps) {
  return (
    <section aria-labelledby={id} className="mx-auto w-full max-w-2xl p-6">
      <div className="mb-6 flex items-center gap-2">
        <Icon aria-hidden className="size-6" />
        <h2 id={id} className="text-2xl font-semibold tracking-tight">
          {title}
        </h2>
      </div>
      {children}
    </section>
  );
}
