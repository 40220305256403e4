// Runs in the page's own world before any of its scripts. Notifications are shown by the host's
// own command, so whether the page may show them is the host's answer too: "granted" while a
// notification server answers on the session bus, "denied" otherwise. WebKit's own permission
// would forget a grant at every start and refuse a request made outside a click.
(() => {
  let permission = 'default';
  let nextId = 1;

  // A bridge call from this script; string ids keep its answers apart from the UI's own calls.
  const ask = (cmd) =>
    new Promise((resolve, reject) => {
      const id = `notification-permission-${nextId++}`;
      const onReply = (event) => {
        let reply;
        try {
          reply = JSON.parse(event.detail);
        } catch {
          return;
        }
        if (reply.id !== id) return;
        document.removeEventListener('stillwander:reply', onReply);
        if (reply.ok) resolve(reply.value);
        else reject(new Error(reply.error));
      };
      document.addEventListener('stillwander:reply', onReply);
      document.dispatchEvent(new CustomEvent('stillwander:invoke', { detail: JSON.stringify({ id, cmd, args: {} }) }));
    });

  const settle = (state) => (permission = state === 'granted' ? 'granted' : 'denied');
  const askHost = (cmd) => ask(cmd).then(settle, () => settle('denied'));

  class Notification extends EventTarget {
    constructor() {
      super();
      throw new TypeError('Notifications are shown by the host: use its notification command');
    }
    static get permission() {
      return permission;
    }
    static requestPermission(callback) {
      const answered = askHost('plugin:notification|request_permission');
      if (typeof callback === 'function') answered.then(callback);
      return answered;
    }
  }

  window.Notification = Notification;
  // The bridge's relay lives in another script world, which may start after this one: by the
  // time the document is parsed it listens.
  const askState = () => askHost('plugin:notification|permission_state');
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', askState, { once: true });
  else askState();
})();
