// Runs in the shell's own script world of every frame: tells the shell the
// `accept` list and `multiple` of a file input the user activates (a click,
// a label's click or the keyboard all end in a click on the input), so that
// the chooser the engine then asks for can be narrowed to the accepted file
// extensions. The engine hands the shell only the list's MIME types.
(function () {
  "use strict";
  const HANDLER = window.webkit.messageHandlers.shellkitFileInput;
  const post = HANDLER.postMessage.bind(HANDLER);

  window.addEventListener("click", (event) => {
    const target = event.composedPath()[0];
    if (!(target instanceof HTMLInputElement) || target.type !== "file") return;
    post({ accept: target.accept, multiple: target.multiple });
  }, true);
})();
