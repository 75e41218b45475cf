// Runs in the shell's own script world of every frame below the top one, at
// the start of each document: tells the shell the document's origin ("null"
// when opaque). The engine does not say which frame asks for a capability,
// so the shell refuses a page that holds a frame of an origin the
// capability is not granted to.
(function () {
  "use strict";
  if (window === window.top) return;
  const HANDLER = window.webkit.messageHandlers.shellkitFrame;
  HANDLER.postMessage(String(window.origin));
})();
