// Debian's Chromium driven by playwright-core: one browser per test file, a fresh context (empty
// local storage, its own viewport and colour-scheme preference) per test.
import { mkdirSync } from 'node:fs';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import {
  chromium,
  type Browser,
  type BrowserContext,
  type BrowserContextOptions,
  type BrowserServer,
  type Page,
} from 'playwright-core';
import { afterAll, afterEach, beforeAll, inject } from 'vitest';
import { endProcesses, hasEnvironment, sessionOf } from '../../shared/sessions';

const artifactsDir = fileURLToPath(new URL('../../../artifacts', import.meta.url));

export const wide = { width: 1280, height: 800 } as const;
/** Below the 768 px at which the sidebar becomes a sheet. */
export const narrow = { width: 700, height: 800 } as const;

export interface PageOptions {
  viewport?: { width: number; height: number };
  colorScheme?: 'light' | 'dark';
  /** The system's motion preference (no preference unless given). */
  reducedMotion?: 'reduce' | 'no-preference';
  /** Local-storage items present before the first page load, as a returning user has them. */
  localStorage?: Record<string, string>;
  /** Runs in the page before any of its own scripts, on every load. */
  initScript?: () => void;
  /**
   * Installs Playwright's clock, stopped, before the page loads: the page's time moves only when
   * the test moves it, however long a busy machine takes between two steps.
   */
  fakeClock?: boolean;
  /** Permissions granted to the page's origin, e.g. "notifications". */
  permissions?: string[];
}

export interface BrowserHarness {
  /** A new page in a new context; `path` is loaded and the context is closed after the test. */
  open(path: string, options?: PageOptions): Promise<Page>;
  url(path: string): string;
}

/** Registers the browser's lifetime with the current test file's hooks. */
export function useBrowser(): BrowserHarness {
  const baseUrl = inject('baseUrl');
  let server: BrowserServer | undefined;
  let browser: Browser | undefined;
  const contexts: BrowserContext[] = [];
  const uncaught: string[] = [];

  // Launched as a server, because that tells us Chromium's process: playwright starts it as the
  // leader of a session of its own, where its zygote, renderers and utility processes stay. Its
  // crash handlers leave the session (they daemonize), but keep the environment: the mark finds them.
  const mark = { name: 'STILLWANDER_E2E_BROWSER', value: `${process.pid}-${Date.now()}` };
  let belongs: ((pid: number) => boolean) | undefined;
  beforeAll(async () => {
    server = await chromium.launchServer({
      executablePath: '/usr/bin/chromium',
      args: [
        '--headless',
        '--no-sandbox',
        '--disable-gpu',
        '--disable-quic',
        '--no-first-run',
        '--disable-background-networking',
        '--disable-component-update',
        '--disable-sync',
      ],
      env: { ...process.env, [mark.name]: mark.value },
    });
    const { pid } = server.process();
    if (pid === undefined || sessionOf(pid) !== pid)
      throw new Error(`Chromium (pid ${pid}) does not lead a session of its own`);
    belongs = (other) => sessionOf(other) === pid || hasEnvironment(other, `${mark.name}=${mark.value}`);
    browser = await chromium.connect(server.wsEndpoint());
  });
  // An exception that nothing in the page caught fails the test that caused it.
  afterEach(async () => {
    await Promise.all(contexts.splice(0).map((context) => context.close()));
    const errors = uncaught.splice(0);
    if (errors.length) throw new Error(`uncaught errors in the page:\n${errors.join('\n')}`);
  });
  // Chromium's helpers may outlive its main process for a moment: the file is done once none runs.
  afterAll(async () => {
    await browser?.close();
    await server?.close();
    if (belongs) await endProcesses('Chromium and its helpers', belongs);
  });

  return {
    url: (path) => `${baseUrl}${path}`,
    async open(path, options = {}) {
      if (!browser) throw new Error('the browser is not running (useBrowser() must be called in a describe block)');
      const contextOptions: BrowserContextOptions = {
        viewport: options.viewport ?? wide,
        colorScheme: options.colorScheme ?? 'light',
        reducedMotion: options.reducedMotion ?? 'no-preference',
        permissions: options.permissions,
      };
      if (options.localStorage) {
        contextOptions.storageState = {
          cookies: [],
          origins: [
            {
              origin: baseUrl,
              localStorage: Object.entries(options.localStorage).map(([name, value]) => ({ name, value })),
            },
          ],
        };
      }
      const context = await browser.newContext(contextOptions);
      contexts.push(context);
      // A page that answers at all answers within seconds; failing sooner keeps a broken run short.
      context.setDefaultTimeout(10_000);
      const page = await context.newPage();
      page.on('pageerror', (error) => uncaught.push(error.stack ?? String(error)));
      if (options.initScript) await page.addInitScript(options.initScript);
      if (options.fakeClock) {
        // An installed clock runs on by itself; stopping it needs a moment ahead of the page's
        // time, and before any page is loaded nothing waits on the jump there.
        const start = Date.now();
        await page.clock.install({ time: start });
        await page.clock.pauseAt(start + 60_000);
      }
      await page.goto(`${baseUrl}${path}`);
      return page;
    },
  };
}

/** The local-storage item `key` of the page's origin, parsed as JSON (undefined when absent). */
export async function storedJson(page: Page, key: string): Promise<unknown> {
  const text = await page.evaluate((name) => window.localStorage.getItem(name), key);
  return text === null ? undefined : JSON.parse(text);
}

export async function storedText(page: Page, key: string): Promise<string | null> {
  return page.evaluate((name) => window.localStorage.getItem(name), key);
}

/** Path of the page's location, e.g. "/onboarding". */
export function pathOf(page: Page): string {
  return new URL(page.url()).pathname;
}

/**
 * Saves a PNG of the page to artifacts/browser-<name>.png for a person to look at, once running
 * transitions and animations have ended (at most 2 s, for any that never end), so the picture
 * shows the settled state rather than a frame of a fade.
 */
export async function saveScreenshot(page: Page, name: string): Promise<void> {
  await page
    .waitForFunction(() => document.getAnimations().every((animation) => animation.playState !== 'running'), null, {
      timeout: 2_000,
    })
    .catch(() => undefined);
  // Script-driven motion (typed title, springs) does not show up as an animation.
  await page.waitForTimeout(250);
  mkdirSync(artifactsDir, { recursive: true });
  await page.screenshot({ path: join(artifactsDir, `browser-${name}.png`) });
}
