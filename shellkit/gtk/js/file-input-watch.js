// Runs in the shell's own script world of every frame: tells the shell the
// `accept` list and `multiple` of a file input the user activates (a click,
// a label's click or the keyboard all end in a click on the input), so that
// the chooser the engine then asks for can be narrowed to the accepted file
// extensions. The engine hands the shell only the list's MIME types.
//
// The engine does not say which frame a chooser is for, so only what the
// page itself controls counts: clicks in the top document and in frames of
// its origin, made by the user (or by the page's script while the user's
// click is still being handled); a frame of another origin never sets the
// filter of the page's chooser. A click whose default action the page
// cancelled opens no chooser: the shell hears that and forgets it.
(function () {
  "use strict";
  const HANDLER = window.webkit.messageHandlers.shellkitFileInput;
  const post = HANDLER.postMessage.bind(HANDLER);
  const activation = navigator.userActivation;

  function ofTheTopOrigin() {
    if (window === window.top) return true;
    try {
      return window.top.origin === window.origin;
    } catch {
      return false;
    }
  }

  window.addEventListener("click", (event) => {
    const target = event.composedPath()[0];
    if (!(target instanceof HTMLInputElement) || target.type !== "file") return;
    const byTheUser = event.isTrusted || (activation !== undefined && activation.isActive);
    if (!byTheUser || !ofTheTopOrigin()) return;
    post({ accept: target.accept, multiple: target.multiple });
    setTimeout(() => {
      if (event.defaultPrevented) post({ cancelled: true });
    }, 0);
  }, true);
})();
