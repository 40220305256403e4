import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { invoke } from './invoke';
import { INVOKE_EVENT, MESSAGE_EVENT, REPLY_EVENT } from './transport';

// A hand-written relay that answers by hand, so the tests see the exact wire texts.
const sent: unknown[] = [];
const record = (event: Event) => sent.push((event as CustomEvent<unknown>).detail);
const reply = (detail: string) => document.dispatchEvent(new CustomEvent(REPLY_EVENT, { detail }));

describe('invoke', () => {
  beforeEach(() => {
    sent.length = 0;
    window.__STILLWANDER_HOST__ = true;
    document.addEventListener(INVOKE_EVENT, record);
  });
  afterEach(() => {
    document.removeEventListener(INVOKE_EVENT, record);
    delete window.__STILLWANDER_HOST__;
  });

  it('sends {id, cmd, args} as a JSON string and resolves with the value of the matching reply', async () => {
    const answer = invoke<{ rid: number }>('plugin:store|load', { path: 'settings.json' });
    expect(sent).toHaveLength(1);
    expect(typeof sent[0]).toBe('string');
    const message = JSON.parse(sent[0] as string);
    expect(message).toEqual({ id: expect.any(Number), cmd: 'plugin:store|load', args: { path: 'settings.json' } });

    reply(JSON.stringify({ id: message.id, ok: true, value: { rid: 7 } }));
    await expect(answer).resolves.toEqual({ rid: 7 });
  });

  it('sends an empty argument object when none is given', () => {
    void invoke('plugin:app|version');
    expect(JSON.parse(sent[0] as string).args).toEqual({});
  });

  it('settles each call by its id, whatever order the replies come in', async () => {
    const first = invoke('one');
    const second = invoke('two');
    const [idOne, idTwo] = sent.map((detail) => JSON.parse(detail as string).id);
    expect(idOne).not.toBe(idTwo);

    reply(JSON.stringify({ id: idTwo, ok: true, value: 'second' }));
    reply(JSON.stringify({ id: idOne, ok: true, value: 'first' }));
    await expect(first).resolves.toBe('first');
    await expect(second).resolves.toBe('second');
  });

  it('rejects with an Error whose message is exactly the host failure text', async () => {
    const answer = invoke('plugin:window|set_title', { label: 'main', value: 'x' });
    const { id } = JSON.parse(sent[0] as string);
    reply(JSON.stringify({ id, ok: false, error: 'Command plugin:window|set_title not allowed by ACL' }));
    await expect(answer).rejects.toThrow(new Error('Command plugin:window|set_title not allowed by ACL'));
  });

  it('resolves null when the host answers without a value', async () => {
    const answer = invoke('plugin:window|show', { label: 'main' });
    reply(JSON.stringify({ id: JSON.parse(sent[0] as string).id, ok: true }));
    await expect(answer).resolves.toBeNull();
  });

  it('ignores malformed replies and messages, and replies to calls it does not know', async () => {
    const answer = invoke('late');
    const { id } = JSON.parse(sent[0] as string);
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {});
    reply('not json');
    document.dispatchEvent(new CustomEvent(REPLY_EVENT, { detail: { id, ok: true } }));
    document.dispatchEvent(new CustomEvent(MESSAGE_EVENT, { detail: '[]' }));
    expect(logged).toHaveBeenCalledTimes(3);
    logged.mockRestore();
    reply(JSON.stringify({ id: id + 1000, ok: true, value: 'stranger' }));
    reply(JSON.stringify({ id, ok: true, value: 'mine' }));
    await expect(answer).resolves.toBe('mine');
  });

  it('rejects at once with a clear text when no host is present, sending nothing', async () => {
    delete window.__STILLWANDER_HOST__;
    await expect(invoke('plugin:store|get', { rid: 1, key: 'k' })).rejects.toThrow(
      'Cannot call plugin:store|get: the Stillwander host is not present (the UI runs in a plain browser)',
    );
    expect(sent).toEqual([]);
  });

  it('rejects arguments that are not JSON without sending them', async () => {
    const loop: Record<string, unknown> = {};
    loop.self = loop;
    await expect(invoke('bad', loop)).rejects.toThrow(/Cannot call bad: its arguments are not JSON/);
    expect(sent).toEqual([]);
  });
});
