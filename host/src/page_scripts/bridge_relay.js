// Runs in the bridge world, the only world that can reach the host's message handler. Only
// strings cross between worlds, so the page's request and the answer event both carry JSON
// text; the host answers with the result's JSON text too.
(() => {
  const handler = window.webkit.messageHandlers.stillwander;
  const reply = (answer) =>
    document.dispatchEvent(new CustomEvent('stillwander:reply', { detail: JSON.stringify(answer) }));
  const idOf = (detail) => {
    try {
      return typeof detail === 'string' ? (JSON.parse(detail).id ?? null) : null;
    } catch {
      return null;
    }
  };
  const textOf = (error) => (error instanceof Error ? error.message : String(error));
  document.addEventListener('stillwander:invoke', (event) => {
    const id = idOf(event.detail);
    let answer;
    try {
      answer = handler.postMessage(event.detail);
    } catch (error) {
      reply({ id, ok: false, error: textOf(error) });
      return;
    }
    answer
      .then((text) => ({ id, ok: true, value: JSON.parse(text) }))
      .catch((error) => ({ id, ok: false, error: textOf(error) }))
      .then(reply);
  });
})();
