import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it, vi } from 'vitest';

const relaySource = readFileSync(join(import.meta.dirname, 'bridge_relay.js'), 'utf8');

type Reply = { id: unknown; ok: boolean; value?: unknown; error?: string };

// Runs the relay as WebKit does, against its own document and a fake message handler, and
// collects the replies it dispatches.
function startRelay(postMessage: (detail: unknown) => unknown) {
  const document = new EventTarget();
  const window = { webkit: { messageHandlers: { stillwander: { postMessage } } } };
  new Function('window', 'document', relaySource)(window, document);
  const replies: Reply[] = [];
  document.addEventListener('stillwander:reply', (event) => {
    const { detail } = event as CustomEvent<unknown>;
    expect(typeof detail).toBe('string');
    replies.push(JSON.parse(detail as string));
  });
  const invoke = (detail: unknown) => document.dispatchEvent(new CustomEvent('stillwander:invoke', { detail }));
  return { invoke, replies };
}

describe('the bridge relay', () => {
  it('hands the request text to the host unchanged and answers with the parsed result under its id', async () => {
    const postMessage = vi.fn((_detail: unknown) => Promise.resolve('{"rid":3,"keys":["a"]}'));
    const relay = startRelay(postMessage);
    const request = JSON.stringify({ id: 41, cmd: 'plugin:store|load', args: { path: 'settings.json' } });

    relay.invoke(request);
    expect(postMessage).toHaveBeenCalledExactlyOnceWith(request);
    await vi.waitFor(() => expect(relay.replies).toEqual([{ id: 41, ok: true, value: { rid: 3, keys: ['a'] } }]));
  });

  it.each([
    ['a rejection with an Error', () => Promise.reject(new Error('Command x not found')), 'Command x not found'],
    ['a rejection with a plain text', () => Promise.reject('refused'), 'refused'],
    [
      'a handler that throws at once',
      () => {
        throw new TypeError('postMessage failed');
      },
      'postMessage failed',
    ],
  ])('answers %s as a failure with its text', async (_case, postMessage, text) => {
    const relay = startRelay(postMessage);
    relay.invoke(JSON.stringify({ id: 7, cmd: 'x' }));
    await vi.waitFor(() => expect(relay.replies).toEqual([{ id: 7, ok: false, error: text }]));
  });

  it('answers a result that is not JSON as a failure rather than leaving the call open', async () => {
    const relay = startRelay(() => Promise.resolve('{not json'));
    relay.invoke(JSON.stringify({ id: 8, cmd: 'x' }));
    await vi.waitFor(() => expect(relay.replies).toHaveLength(1));
    expect(relay.replies[0]).toMatchObject({ id: 8, ok: false, error: expect.any(String) });
  });

  it.each([
    ['a detail that is not a string', { id: 9 }],
    ['a text that is not JSON', '{"id": 9'],
    ['a request without an id', '{"cmd": "x"}'],
  ])('answers %s with a null id, still through the host', async (_case, detail) => {
    const postMessage = vi.fn(() => Promise.reject(new Error('Invalid bridge message: not JSON')));
    const relay = startRelay(postMessage);
    relay.invoke(detail);
    expect(postMessage).toHaveBeenCalledWith(detail);
    await vi.waitFor(() =>
      expect(relay.replies).toEqual([{ id: null, ok: false, error: 'Invalid bridge message: not JSON' }]),
    );
  });
});
