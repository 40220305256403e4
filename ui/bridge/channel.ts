import { routeHostMessages } from './transport';

// Channels stay reachable for as long as the page lives: the host may send on one long after
// the call that passed it, and the caller need not keep a reference of its own.
const openChannels = new Map<number, Channel<unknown>>();
let nextChannelId = 1;

routeHostMessages((message) => {
  if (message.kind !== 'channel') return;
  const channel = openChannels.get(message.channel);
  if (!channel) return;
  try {
    channel.onmessage(message.message);
  } catch (error) {
    console.error(`Handler of channel ${message.channel} failed:`, error);
  }
});

/**
 * A stream of messages from the host to the one caller that passed it as a command argument
 * (download progress, say). It travels as the text "__CHANNEL__:<id>".
 */
export class Channel<T = unknown> {
  readonly id: number;
  onmessage: (message: T) => void;

  constructor(onmessage: (message: T) => void = () => {}) {
    this.id = nextChannelId++;
    this.onmessage = onmessage;
    openChannels.set(this.id, this as Channel<unknown>);
  }

  toJSON(): string {
    return `__CHANNEL__:${this.id}`;
  }
}
