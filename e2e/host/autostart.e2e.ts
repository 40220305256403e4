// Launch at login in the real app: the XDG autostart entry in the scratch home, written and
// removed through the bridge commands and through the settings page's "Start on system boot"
// switch, and an entry the user switched off by hand read as off.
import { existsSync, mkdirSync, readFileSync, realpathSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { projectVersion } from '../shared/projectVersion';
import { waitFor } from '../shared/wait';
import { DrivenApp } from './harness/app';
import { invoke } from './harness/bridge';
import { appBinary } from './harness/paths';
import { createScratchHome, type ScratchHome } from './harness/scratch-home';
import { clickSidebarLink, sidebarToggle } from './harness/navigation';

// The entry as enable writes it for the running executable (whose path here holds no character
// that the Exec rules would quote; the host's unit tests cover those).
const enabledEntry = (executable: string) =>
  [
    '[Desktop Entry]',
    'Type=Application',
    'Name=Stillwander',
    'Comment=Break Timer App for Productivity, Health & Focus',
    `Exec=${executable} --flag1 --flag2`,
    'Icon=com.stillwander.app',
    'Terminal=false',
    'X-GNOME-Autostart-enabled=true',
    '',
  ].join('\n');

// What a desktop's start-up settings leave when the user switches the entry off.
const switchedOff = (entry: string) =>
  entry.replace('X-GNOME-Autostart-enabled=true', 'X-GNOME-Autostart-enabled=false');

// Notes the host's answers to the page's "is it enabled?" questions, so a test knows the page
// has its answer before it looks at the switch.
const WATCH_AUTOSTART_READS = `
  const done = arguments[0];
  window.__autostartReads = [];
  if (!window.__autostartAsked) {
    const asked = (window.__autostartAsked = new Set());
    document.addEventListener('stillwander:invoke', (event) => {
      const { id, cmd } = JSON.parse(event.detail);
      if (cmd === 'plugin:autostart|is_enabled') asked.add(id);
    });
    document.addEventListener('stillwander:reply', (event) => {
      const reply = JSON.parse(event.detail);
      if (asked.has(reply.id)) window.__autostartReads.push(reply);
    });
  }
  done(null);
`;
const AUTOSTART_READS = 'arguments[0](window.__autostartReads);';

describe('launch at login in the real app', () => {
  let home: ScratchHome;
  let app: DrivenApp | undefined;
  const executable = realpathSync(appBinary);
  const entryFolder = () => join(home.env.XDG_CONFIG_HOME!, 'autostart');
  const entryPath = () => join(entryFolder(), 'Stillwander.desktop');
  const entryText = () => (existsSync(entryPath()) ? readFileSync(entryPath(), 'utf8') : undefined);
  const writeEntry = (text: string) => {
    mkdirSync(entryFolder(), { recursive: true });
    writeFileSync(entryPath(), text);
  };

  beforeEach(async () => {
    home = createScratchHome();
    home.completeOnboarding();
    app = await DrivenApp.start(home);
  });
  afterEach(async () => {
    await app?.close();
    app = undefined;
    home?.remove();
  });

  it('enable, is_enabled and disable write, read and remove the entry', async () => {
    const { session } = app!;
    const call = (command: string) => invoke(session, `plugin:autostart|${command}`);

    expect(await call('is_enabled')).toEqual({ ok: true, value: false });
    expect(await call('disable')).toEqual({
      ok: false,
      error: `Command plugin:autostart|disable: could not remove ${entryPath()}: No such file or directory`,
    });

    expect(await call('enable')).toEqual({ ok: true, value: null });
    expect(entryText()).toBe(enabledEntry(executable));
    expect(await call('is_enabled')).toEqual({ ok: true, value: true });

    writeEntry(switchedOff(enabledEntry(executable)));
    expect(await call('is_enabled')).toEqual({ ok: true, value: false });
    expect(await call('enable')).toEqual({ ok: true, value: null });
    expect(await call('is_enabled')).toEqual({ ok: true, value: true });

    expect(await call('disable')).toEqual({ ok: true, value: null });
    expect(entryText()).toBeUndefined();
    expect(await call('is_enabled')).toEqual({ ok: true, value: false });
  });

  it('the "Start on system boot" switch writes and removes the entry and shows one switched off by hand', async () => {
    const { session } = app!;
    const autostartSwitch = () => session.findElement("//button[@id='auto-start' and @role='switch']");
    const switchState = async () => session.attribute(await autostartSwitch(), 'aria-checked');
    // A real click, with the switch in the middle of the view first: the driver scrolls it only
    // to the window's bottom edge, where it reports the click as intercepted.
    const clickSwitch = async () => {
      const element = await autostartSwitch();
      await session.scrollToMiddle(element);
      await session.click(element);
    };
    const waitForSwitch = (state: 'true' | 'false') =>
      waitFor(`the switch at aria-checked="${state}"`, async () =>
        (await switchState()) === state ? true : undefined,
      );

    // Shows the page anew from the timer view and waits for the host's answer to its one read.
    const showSettings = async () => {
      await clickSidebarLink(session, 'Timer');
      await waitFor('the timer view', async () => ((await session.url()).endsWith('/') ? true : undefined));
      await session.executeAsync(WATCH_AUTOSTART_READS);
      await clickSidebarLink(session, 'Settings');
      const [read] = await waitFor('the page to ask whether the entry is enabled', async () => {
        const reads = await session.executeAsync<unknown[]>(AUTOSTART_READS);
        return reads.length > 0 ? reads : undefined;
      });
      return read;
    };

    await session.click(await waitFor('the main layout', () => session.findElement(sidebarToggle), 20_000, 100));
    expect(await showSettings()).toMatchObject({ ok: true, value: false });
    const label = await session.findElement("//label[@for='auto-start']");
    expect(await session.elementText(label)).toBe('Start on system boot');
    await waitForSwitch('false');

    await clickSwitch();
    expect(await waitFor('the entry', async () => entryText())).toBe(enabledEntry(executable));
    await waitForSwitch('true');

    await clickSwitch();
    await waitFor('the entry removed', async () => (entryText() === undefined ? true : undefined));
    await waitForSwitch('false');

    // Each showing reads the entry again: one written elsewhere shows as on ...
    writeEntry(enabledEntry('/somewhere/else/stillwander'));
    expect(await showSettings()).toMatchObject({ ok: true, value: true });
    await waitForSwitch('true');
    // ... and one the user switched off in the desktop's start-up settings as off.
    writeEntry(switchedOff(enabledEntry(executable)));
    expect(await showSettings()).toMatchObject({ ok: true, value: false });
    await waitForSwitch('false');
    expect(entryText()).toBe(switchedOff(enabledEntry(executable)));

    const version = await session.findElement("//*[@data-testid='app-version']");
    await waitFor('the version footer', async () =>
      (await session.elementText(version)) === `Version ${projectVersion}` ? true : undefined,
    );
  });
});
