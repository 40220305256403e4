// Bridge calls from the page's main world, exactly as the UI makes them: a `stillwander:invoke`
// DOM event out, the matching `stillwander:reply` event back.
import type { WebDriverSession } from './webdriver';

export type BridgeReply = { ok: true; value: unknown } | { ok: false; error: string };

const INVOKE_AND_AWAIT = `
  const [cmd, args, done] = arguments;
  const id = Math.floor(Math.random() * 2 ** 31);
  document.addEventListener('stillwander:reply', (event) => {
    const reply = JSON.parse(event.detail);
    if (reply.id === id) done(reply);
  });
  document.dispatchEvent(new CustomEvent('stillwander:invoke', { detail: JSON.stringify({ id, cmd, args }) }));
`;

// For calls that end the page (destroying the window): the call is sent and nothing awaited.
const INVOKE_ONLY = `
  const [cmd, args, done] = arguments;
  done(null);
  document.dispatchEvent(new CustomEvent('stillwander:invoke', { detail: JSON.stringify({ id: 1, cmd, args }) }));
`;

export async function invoke(session: WebDriverSession, cmd: string, args: object = {}): Promise<BridgeReply> {
  const { ok, value, error } = await session.executeAsync<{ ok: boolean; value?: unknown; error?: string }>(
    INVOKE_AND_AWAIT,
    [cmd, args],
  );
  return ok ? { ok: true, value } : { ok: false, error: String(error) };
}

/** The driver's own answer may be lost with the page; the caller checks the call's effect instead. */
export async function invokeWithoutReply(session: WebDriverSession, cmd: string, args: object = {}): Promise<void> {
  await session.executeAsync(INVOKE_ONLY, [cmd, args]).catch(() => undefined);
}
