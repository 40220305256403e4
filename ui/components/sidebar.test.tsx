import { act, fireEvent, render, renderHook, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { installFakeWindowMedia } from '../test/fakeWindowMedia';
import {
  Sidebar,
  SidebarContent,
  SidebarInset,
  SidebarMenu,
  SidebarMenuButton,
  SidebarMenuItem,
  SidebarProvider,
  SidebarTrigger,
  useSidebar,
} from './sidebar';

function StateReadout() {
  const { state, openMobile } = useSidebar();
  return <output>{`${state}, sheet ${openMobile ? 'open' : 'closed'}`}</output>;
}

function renderSidebar() {
  return render(
    <SidebarProvider>
      <Sidebar>
        <SidebarContent>
          <SidebarMenu>
            <SidebarMenuItem>
              <SidebarMenuButton isActive>Timer</SidebarMenuButton>
            </SidebarMenuItem>
          </SidebarMenu>
        </SidebarContent>
      </Sidebar>
      <SidebarInset>
        <SidebarTrigger />
        <StateReadout />
      </SidebarInset>
    </SidebarProvider>,
  );
}

// Found also while an open sheet hides the rest of the page from screen readers.
const readout = () => screen.getByRole('status', { hidden: true });
/** Presses B on the window; answers whether the key kept its default effect. */
function pressB(modifier: { ctrlKey?: boolean; metaKey?: boolean }): boolean {
  let keptDefault = true;
  act(() => {
    keptDefault = fireEvent.keyDown(window, { key: 'b', ...modifier });
  });
  return keptDefault;
}

describe('useSidebar', () => {
  it('fails outside a SidebarProvider', () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    expect(() => renderHook(() => useSidebar())).toThrow('useSidebar must be used within a SidebarProvider.');
  });
});

describe('Sidebar on a wide window', () => {
  beforeEach(() => installFakeWindowMedia({ width: 1024 }));

  it.each([
    ['Ctrl+B', { ctrlKey: true }],
    ['Meta+B', { metaKey: true }],
  ])('%s toggles it and suppresses the key', (_name, modifier) => {
    const { container } = renderSidebar();
    const sidebar = container.querySelector('[data-slot="sidebar"]');
    expect(readout()).toHaveTextContent('collapsed, sheet closed');
    expect(sidebar).toHaveAttribute('data-state', 'collapsed');

    expect(pressB(modifier)).toBe(false);
    expect(readout()).toHaveTextContent('expanded, sheet closed');
    expect(sidebar).toHaveAttribute('data-state', 'expanded');

    pressB(modifier);
    expect(readout()).toHaveTextContent('collapsed, sheet closed');
  });

  it('ignores B without Ctrl or Meta', () => {
    renderSidebar();
    expect(pressB({})).toBe(true);
    expect(readout()).toHaveTextContent('collapsed');
  });

  it('toggles from the header trigger and from the rail', async () => {
    const user = userEvent.setup();
    renderSidebar();
    const rail = screen.getByTitle('Toggle Sidebar');
    const [trigger] = screen.getAllByRole('button', { name: 'Toggle Sidebar' }).filter((button) => button !== rail);
    expect(rail).toHaveAccessibleName('Toggle Sidebar');

    await user.click(rail);
    expect(readout()).toHaveTextContent('expanded');
    await user.click(trigger);
    expect(readout()).toHaveTextContent('collapsed');
  });

  // jsdom does not act on `inert`, so this checks where it is; the browser tests click and tab.
  it('keeps the entries of the collapsed sidebar inert, but not the rail that opens it', async () => {
    const user = userEvent.setup();
    renderSidebar();
    const rail = screen.getByTitle('Toggle Sidebar');
    const entry = screen.getByRole('button', { name: 'Timer' });
    expect(entry.closest('[inert]')).not.toBeNull();
    expect(rail.closest('[inert]')).toBeNull();

    await user.click(rail);
    expect(entry.closest('[inert]')).toBeNull();
  });

  it('starts closed again after having been opened, and stores nothing', () => {
    const first = renderSidebar();
    pressB({ ctrlKey: true });
    expect(readout()).toHaveTextContent('expanded');
    first.unmount();

    renderSidebar();
    expect(readout()).toHaveTextContent('collapsed');
    expect(document.cookie).toBe('');
    expect(localStorage.length).toBe(0);
    expect(sessionStorage.length).toBe(0);
  });
});

describe('Sidebar on a narrow window', () => {
  it('opens as a sheet named "Sidebar" that Escape closes', async () => {
    installFakeWindowMedia({ width: 700 });
    const user = userEvent.setup();
    renderSidebar();
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();

    pressB({ ctrlKey: true });
    const sheet = screen.getByRole('dialog', { name: 'Sidebar' });
    expect(sheet).toHaveAccessibleDescription('Displays the mobile sidebar.');
    expect(sheet).toContainElement(screen.getByRole('button', { name: 'Timer' }));
    // The wide sidebar's own flag is left alone.
    expect(readout()).toHaveTextContent('collapsed, sheet open');

    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    expect(readout()).toHaveTextContent('collapsed, sheet closed');
  });

  it.each([
    [
      'a click on the header trigger',
      (trigger: HTMLElement, user: ReturnType<typeof userEvent.setup>) => user.click(trigger),
    ],
    [
      'Ctrl+B while the trigger has the focus',
      async (trigger: HTMLElement) => {
        trigger.focus();
        pressB({ ctrlKey: true });
      },
    ],
  ])('gives the focus back to the header trigger when Escape closes the sheet opened by %s', async (_name, open) => {
    installFakeWindowMedia({ width: 700 });
    const user = userEvent.setup();
    renderSidebar();
    const trigger = screen.getByRole('button', { name: 'Toggle Sidebar' });

    await open(trigger, user);
    const sheet = screen.getByRole('dialog', { name: 'Sidebar' });
    expect(sheet).toContainElement(document.activeElement as HTMLElement);

    await user.keyboard('{Escape}');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    expect(trigger).toHaveFocus();
  });

  it('switches to the sheet when the window is narrowed below 768 px', () => {
    const media = installFakeWindowMedia({ width: 768 });
    renderSidebar();
    pressB({ ctrlKey: true });
    expect(readout()).toHaveTextContent('expanded, sheet closed');

    act(() => media.resize(767));
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    pressB({ ctrlKey: true });
    expect(screen.getByRole('dialog', { name: 'Sidebar' })).toBeInTheDocument();
    expect(readout()).toHaveTextContent('expanded, sheet open');
  });
});
