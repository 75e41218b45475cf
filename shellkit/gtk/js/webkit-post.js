// WebKit's primitives for the shell's channel: the message handlers that the
// native side registers for the shell's own script world only, so page code
// and frames never see them. A message is one text, read natively at once;
// the reply comes back as the value of the handler's promise. Null when the
// handlers are missing.
(function () {
  const handlers = window.webkit && window.webkit.messageHandlers;
  const call = handlers && handlers.shellkit;
  if (!call) return null;
  const ready = handlers.shellkitReady;
  return {
    post: function (message) {
      return call.postMessage(message);
    },
    ready: function (href) {
      if (ready) ready.postMessage(href);
    }
  };
})
