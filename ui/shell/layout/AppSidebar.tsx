import { Link, useLocation } from 'react-router';
import {
  Sidebar,
  SidebarContent,
  SidebarFooter,
  SidebarGroup,
  SidebarGroupContent,
  SidebarHeader,
  SidebarMenu,
  SidebarMenuButton,
  SidebarMenuItem,
} from '../../components/sidebar';
import { NAVIGATION } from './navigation';

/** The sidebar of the main layout: the product name, the views, and a word about what comes. */
export function AppSidebar() {
  const { pathname } = useLocation();
  return (
    // The whole sidebar is the navigation landmark, so its header and footer belong to one too.
    <Sidebar role="navigation" aria-label={NAVIGATION.title}>
      <SidebarHeader className="h-16 justify-center border-b border-sidebar-border">
        <h2 className="px-2 text-xl font-semibold tracking-tight">Stillwander</h2>
      </SidebarHeader>
      <SidebarContent>
        <SidebarGroup>
          <SidebarGroupContent>
            <SidebarMenu>
              {NAVIGATION.entries.map(({ title, path, icon: Icon }) => {
                const isActive = pathname === path;
                return (
                  <SidebarMenuItem key={path}>
                    <SidebarMenuButton asChild isActive={isActive}>
                      <Link to={path} aria-current={isActive ? 'page' : undefined}>
                        <Icon aria-hidden />
                        <span>{title}</span>
                      </Link>
                    </SidebarMenuButton>
                  </SidebarMenuItem>
                );
              })}
            </SidebarMenu>
          </SidebarGroupContent>
        </SidebarGroup>
      </SidebarContent>
      <SidebarFooter>
        <p className="text-center text-xs text-muted-foreground italic">More features coming soon! 🔥</p>
      </SidebarFooter>
    </Sidebar>
  );
}
