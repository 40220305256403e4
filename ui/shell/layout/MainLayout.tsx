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
            {/* The title's box is as wide as its longest word needs, centred where a box filling
                the space between the buttons would centre it: every letter typed repaints this
                box alone, so a narrower one repaints less than half the pixels. */}
            <div className="flex min-w-0 flex-1 justify-center">
              <AnimatedTitle className="w-80 max-w-full" />
            </div>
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
