// The executable as a desktop starts it: no driver, no automation, a scratch home.
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { terminate, whileRunning } from '../shared/processes';
import { startApp } from './harness/app';
import { createScratchHome, type ScratchHome } from './harness/scratch-home';
import { findWindow, screenshotWhenDrawn } from './harness/x11';

describe('the executable started directly', () => {
  let home: ScratchHome;
  beforeEach(() => {
    home = createScratchHome();
    home.completeOnboarding();
  });
  afterEach(() => home.remove());

  // The login entry starts the app with --flag1 --flag2; the host must treat them as no arguments.
  it.each([
    { how: 'without arguments', name: 'no-arguments', args: [] },
    { how: 'with --flag1 --flag2', name: 'login-flags', args: ['--flag1', '--flag2'] },
  ])(
    '$how: opens an 800 × 600 window titled "Stillwander", draws the UI, ends with 0 on SIGTERM',
    async ({ name, args }) => {
      const app = startApp(home, args);
      await whileRunning(app, async () => {
        const window = await findWindow(home.env, 'Stillwander');
        expect(window).toMatchObject({ name: 'Stillwander', width: 800, height: 600, viewable: true });

        // An empty window has one or two colours and the "Loading..." line about a hundred; the
        // drawn timer view (text, ring, buttons, the background's gradient) has several hundred.
        await screenshotWhenDrawn(home.env, `direct-start-${name}`, window.id, 300);

        expect(await terminate(app)).toEqual({ code: 0, signal: null });
      });
    },
  );
});
