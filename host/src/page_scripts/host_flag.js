// Runs in the page's own world before any of its scripts: tells the UI that the host is there.
window.__STILLWANDER_HOST__ = true;
