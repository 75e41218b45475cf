// Sends new-window links, and links clicked with Ctrl or Shift, to the
// system's default handler instead of the web view.
(function () {
  if (!window.__SHELL_INTERNALS__) return;
  const OPENABLE = ["http:", "https:", "mailto:", "tel:"];
  window.addEventListener("click", function (event) {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const path = event.composedPath ? event.composedPath() : [];
    let anchor = null;
    for (let i = 0; i < path.length; i++) {
      if (path[i] instanceof HTMLAnchorElement) {
        anchor = path[i];
        break;
      }
    }
    if (!anchor || !anchor.href) return;
    if (!(anchor.target === "_blank" || event.ctrlKey || event.shiftKey)) return;
    let url;
    try {
      url = new URL(anchor.href);
    } catch {
      return;
    }
    if (OPENABLE.indexOf(url.protocol) < 0) return;
    event.preventDefault();
    window.__SHELL_INTERNALS__.invoke("plugin:opener|open_url", { url: url.href }).catch(function () {});
  });
})();
