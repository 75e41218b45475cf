// Tells the native side of the keys the window answers itself (F5, Ctrl+R,
// F11, Escape) once the page had them and did not take them: the listener
// looks after the event's whole dispatch, so a handler of the page that
// called preventDefault keeps the key. Top frame, document creation.
(function () {
  'use strict';
  const WEBVIEW = window.chrome && window.chrome.webview;
  if (!WEBVIEW) return;
  const SHORTCUT_PREFIX = 'shortcut\n';
  const KEYS = { F5: 'F5', F11: 'F11', r: 'R', R: 'R', Escape: 'Escape' };

  const call = Function.prototype.call.bind(Function.prototype.call);
  const postMessage = WEBVIEW.postMessage;
  const defaultPrevented = Object.getOwnPropertyDescriptor(Event.prototype, 'defaultPrevented').get;
  const setTimer = setTimeout;

  window.addEventListener('keydown', function (event) {
    const key = KEYS[event.key];
    if (!key) return;
    const modifiers = (event.ctrlKey ? 'c' : '') + (event.shiftKey ? 's' : '') +
        (event.altKey ? 'a' : '') + (event.metaKey ? 'm' : '');
    setTimer(function () {
      if (call(defaultPrevented, event)) return;
      call(postMessage, WEBVIEW, SHORTCUT_PREFIX + key + ' ' + modifiers);
    }, 0);
  }, true);
})();
