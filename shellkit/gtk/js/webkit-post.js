// WebKit's primitives for the shell's channel: the message handlers that the
// native side registers for the shell's own script world only, so page code
// and frames never see them. Null when they are missing.
(function () {
  var handlers = window.webkit && window.webkit.messageHandlers;
  var call = handlers && handlers.shellkit;
  if (!call) return null;
  var ready = handlers.shellkitReady;
  return {
    post: function (message) {
      return call.postMessage(message);
    },
    ready: function (message) {
      if (ready) ready.postMessage(message);
    }
  };
})
