import { toast } from 'sonner';

/**
 * How long sonner keeps a message that has started to go before it takes it out of the message
 * area (its `TIME_BEFORE_UNMOUNT`, which it does not export).
 */
export const MESSAGE_REMOVAL_MS = 200;

let historySeen = toast.getHistory();

/**
 * Ends a test's messages; runs once its page is unmounted.
 *
 * A message that starts to go (its time is up, a button of it was pressed, it was dismissed) is
 * taken out of the area by a timer of sonner's that unmounting does not cancel. Fired after the
 * test file's page environment is gone, that timer finds React without a `window`, and the run
 * fails on the unhandled error. Unmounted, no message can start another such timer; and Node runs
 * timers of one length in the order they were started, so one as long, started now, fires after
 * every one of them.
 */
export async function settleMessages() {
  // Sonner's history is a new list whenever a message is raised or changed: unchanged, the test
  // showed no message and none of its timers can be pending.
  if (toast.getHistory() !== historySeen) await new Promise((resolve) => setTimeout(resolve, MESSAGE_REMOVAL_MS));
  // The message list outlasts the page; a message still active would show again in the next test.
  toast.dismiss();
  historySeen = toast.getHistory();
}
