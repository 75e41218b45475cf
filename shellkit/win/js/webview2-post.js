// WebView2's primitives for the shell's channel. WebView2 has no script
// world of the shell's own: this runs in the page's world, as a script the
// engine adds at document creation, so before any page script, in the top
// frame only. It takes what it uses from the page's world now, before page
// code can replace it, registers the first listener for the native side's
// web messages and keeps the document's key in its closure only: the key
// arrives as a web message ("key\n<key>") that this listener takes and stops
// from reaching any listener page code adds later. Replies ("reply\n<text>")
// are matched to their calls by id. Null in frames and where the engine
// offers no web messages.
(function () {
  'use strict';
  if (window !== window.top) return null;
  const WEBVIEW = window.chrome && window.chrome.webview;
  if (!WEBVIEW) return null;

  const CALL_PREFIX = 'call\n';
  const READY_PREFIX = 'ready\n';
  const KEY_PREFIX = 'key\n';
  const REPLY_PREFIX = 'reply\n';
  const EVENT_PREFIX = 'event\n';

  const call = Function.prototype.call.bind(Function.prototype.call);
  const postMessage = WEBVIEW.postMessage;
  const addEventListener = WEBVIEW.addEventListener;
  const stopImmediatePropagation = Event.prototype.stopImmediatePropagation;
  const messageData = Object.getOwnPropertyDescriptor(MessageEvent.prototype, 'data').get;
  const startsWith = String.prototype.startsWith;
  const slice = String.prototype.slice;
  const split = String.prototype.split;
  const parse = JSON.parse;
  const PromiseOf = Promise;
  // Calls waiting for their reply, by id.
  const waiting = Object.create(null);
  let keyListener = null;
  let eventListener = null;

  function post(text) {
    call(postMessage, WEBVIEW, text);
  }

  function onMessage(event) {
    let data;
    try {
      data = call(messageData, event);
    } catch (error) {
      data = event.data;
    }
    if (typeof data !== 'string') return;
    if (call(startsWith, data, KEY_PREFIX)) {
      call(stopImmediatePropagation, event);
      if (keyListener) keyListener(call(slice, data, KEY_PREFIX.length));
    } else if (call(startsWith, data, EVENT_PREFIX)) {
      // "<key>\n<name>\n<payload JSON>": the key stays out of page code's reach too.
      call(stopImmediatePropagation, event);
      if (eventListener) eventListener(call(slice, data, EVENT_PREFIX.length));
    } else if (call(startsWith, data, REPLY_PREFIX)) {
      call(stopImmediatePropagation, event);
      const text = call(slice, data, REPLY_PREFIX.length);
      let id;
      try {
        id = parse(text).id;
      } catch (error) {
        return;
      }
      const resolve = waiting[id];
      if (!resolve) return;
      delete waiting[id];
      resolve(text);
    }
  }
  call(addEventListener, WEBVIEW, 'message', onMessage);

  return {
    post: function (message) {
      const id = call(split, message, '\n', 3)[2];
      return new PromiseOf(function (resolve) {
        waiting[id] = resolve;
        post(CALL_PREFIX + message);
      });
    },
    ready: function (href) {
      post(READY_PREFIX + href);
    },
    onKey: function (listener) {
      keyListener = listener;
    },
    onEvent: function (listener) {
      eventListener = listener;
    }
  };
})
