import { Outlet } from 'react-router';
import { SidebarInset, SidebarProvider, SidebarTrigger } from '../../components/sidebar';
import { ThemeToggle } from '../../theme';
import { AnimatedTitle } from '../title/AnimatedTitle';
import { AppSidebar } from './AppSidebar';

/**
 * The frame around every view after the first run: the sidebar on the left; beside it a header
 * with the sidebar toggle, the title and the theme switch, and under it the routed view.
 */
export function MainLayout() {
  return (
    <div className="min-h-svh bg-linear-to-br from-neutral-50 to-neutral-200 dark:from-neutral-950 dark:to-neutral-800">
      <SidebarProvider>
        <AppSidebar />
        <SidebarInset className="bg-transparent">
          <header className="flex h-16 shrink-0 items-center justify-between gap-2 border-b px-4">
            <SidebarTrigger />
            <AnimatedTitle className="min-w-0 flex-1" />
            <ThemeToggle />
          </header>
          <div className="flex flex-1 flex-col gap-4">
            <Outlet />
          </div>
        </SidebarInset>
      </SidebarProvider>
    </div>
  );
}
