// A small W3C WebDriver client over fetch, for Debian's WebKitWebDriver.
import { freePort } from '../../shared/freePort';
import { startProcess, waitWhileRunning, type RunningProcess } from '../../shared/processes';

const ELEMENT_KEY = 'element-6066-11e4-a52e-4f735466cecf';

export class WebDriverError extends Error {}

async function request(base: string, method: string, path: string, body?: unknown): Promise<unknown> {
  const response = await fetch(`${base}${path}`, {
    method,
    headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const reply = (await response.json()) as { value: unknown };
  if (!response.ok) {
    const { error, message } = reply.value as { error?: string; message?: string };
    throw new WebDriverError(`${method} ${path}: ${error ?? response.status}: ${message ?? ''}`);
  }
  return reply.value;
}

/**
 * WebKitWebDriver, started with `env`: it passes that environment on to the app it launches, and
 * the app runs in the driver's session.
 */
export class WebDriverServer {
  private constructor(
    readonly base: string,
    private readonly process: RunningProcess,
  ) {}

  static async start(env: NodeJS.ProcessEnv): Promise<WebDriverServer> {
    const port = await freePort();
    const driver = startProcess('WebKitWebDriver', [`--port=${port}`], { env });
    const server = new WebDriverServer(`http://127.0.0.1:${port}`, driver);
    try {
      await waitWhileRunning(
        driver,
        'WebKitWebDriver to answer',
        async () => ((await request(server.base, 'GET', '/status')) ? true : undefined),
        10_000,
      );
    } catch (error) {
      await driver.end();
      throw error;
    }
    return server;
  }

  output(): string {
    return this.process.output();
  }

  /** Ends the driver and everything it launched, and waits for all of it. */
  end(): Promise<void> {
    return this.process.end();
  }
}

export class WebDriverSession {
  private constructor(private readonly base: string) {}

  /** Launches `binary` with `args` (exactly these: the driver adds none) and attaches to its web view. */
  static async create(server: WebDriverServer, binary: string, args: string[]): Promise<WebDriverSession> {
    const capabilities = { alwaysMatch: { 'webkitgtk:browserOptions': { binary, args } } };
    const { sessionId } = (await request(server.base, 'POST', '/session', { capabilities })) as { sessionId: string };
    return new WebDriverSession(`${server.base}/session/${sessionId}`);
  }

  /** Runs `script` in the page; it finishes by calling its last argument with the result. */
  executeAsync<T>(script: string, args: unknown[] = []): Promise<T> {
    return request(this.base, 'POST', '/execute/async', { script, args }) as Promise<T>;
  }

  async findElement(xpath: string): Promise<string> {
    const found = (await request(this.base, 'POST', '/element', { using: 'xpath', value: xpath })) as Record<
      string,
      string
    >;
    return found[ELEMENT_KEY];
  }

  async elementText(element: string): Promise<string> {
    return (await request(this.base, 'GET', `/element/${element}/text`)) as string;
  }

  /** The element's attribute `name` as the page has it now, or null when it has none. */
  async attribute(element: string, name: string): Promise<string | null> {
    return (await request(this.base, 'GET', `/element/${element}/attribute/${name}`)) as string | null;
  }

  /** Scrolls the element to the middle of the view (the driver's own scrolling stops at an edge). */
  async scrollToMiddle(element: string): Promise<void> {
    await this.executeAsync("arguments[0].scrollIntoView({ block: 'center' }); arguments[1](null);", [
      { [ELEMENT_KEY]: element },
    ]);
  }

  /** A real click in the middle of the element (after scrolling it into view): a user gesture. */
  async click(element: string): Promise<void> {
    await request(this.base, 'POST', `/element/${element}/click`, {});
  }

  /** Loads the page again, as its reload does. */
  async refresh(): Promise<void> {
    await request(this.base, 'POST', '/refresh', {});
  }

  /** The address of the page now shown. */
  async url(): Promise<string> {
    return (await request(this.base, 'GET', '/url')) as string;
  }

  async delete(): Promise<void> {
    await request(this.base, 'DELETE', '');
  }
}
