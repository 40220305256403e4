import {
  createContext,
  useCallback,
  useEffect,
  useMemo,
  useState,
  type ComponentProps,
  type CSSProperties,
} from 'react';
import { cn } from './cn';
import { TooltipProvider } from './tooltip';
import { useIsMobile } from './useIsMobile';
import { useRequiredContext } from './useRequiredContext';

const SIDEBAR_WIDTH = '16rem';
export const SIDEBAR_WIDTH_MOBILE = '18rem';
const TOGGLE_SHORTCUT_KEY = 'b';

export interface SidebarContextValue {
  /** "expanded" while `open`, else "collapsed". */
  state: 'expanded' | 'collapsed';
  /** Shown on wide windows. */
  open: boolean;
  setOpen: (open: boolean) => void;
  /** Shown as a sheet on narrow windows. */
  openMobile: boolean;
  setOpenMobile: (open: boolean) => void;
  isMobile: boolean;
  /** Opens or closes whichever of the two applies to the window's current width. */
  toggleSidebar: () => void;
}

const SidebarContext = createContext<SidebarContextValue | null>(null);

export function useSidebar(): SidebarContextValue {
  return useRequiredContext(SidebarContext, 'useSidebar must be used within a SidebarProvider.');
}

export type SidebarProviderProps = ComponentProps<'div'> & { defaultOpen?: boolean };

/**
 * Holds the sidebar's state and frames the sidebar and the main area side by side. The state
 * lives in memory only, so the sidebar starts closed at every start. Ctrl+B or Meta+B anywhere
 * in the window toggles it. Tooltips inside open without delay.
 */
export function SidebarProvider({ defaultOpen = false, className, style, children, ...props }: SidebarProviderProps) {
  const isMobile = useIsMobile();
  const [open, setOpen] = useState(defaultOpen);
  const [openMobile, setOpenMobile] = useState(false);

  const toggleSidebar = useCallback(() => {
    if (isMobile) setOpenMobile((shown) => !shown);
    else setOpen((shown) => !shown);
  }, [isMobile]);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (event.key === TOGGLE_SHORTCUT_KEY && (event.ctrlKey || event.metaKey)) {
        event.preventDefault();
        toggleSidebar();
      }
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [toggleSidebar]);

  const value = useMemo<SidebarContextValue>(
    () => ({
      state: open ? 'expanded' : 'collapsed',
      open,
      setOpen,
      openMobile,
      setOpenMobile,
      isMobile,
      toggleSidebar,
    }),
    [open, openMobile, isMobile, toggleSidebar],
  );

  return (
    <SidebarContext.Provider value={value}>
      <TooltipProvider delayDuration={0}>
        <div
          data-slot="sidebar-wrapper"
          style={{ '--sidebar-width': SIDEBAR_WIDTH, ...style } as CSSProperties}
          className={cn('group/sidebar-wrapper flex min-h-svh w-full', className)}
          {...props}
        >
          {children}
        </div>
      </TooltipProvider>
    </SidebarContext.Provider>
  );
}
