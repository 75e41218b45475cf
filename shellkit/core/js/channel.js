// Carries command calls between the page's bridge and the native side, and
// tells the native side when the document's DOM is ready. Engine-neutral: it
// is called with the engine's primitives,
//   post(message)  sends one text, "<key>\n<href>\n<id>\n<body>"; a promise
//                  of the reply text,
//   ready(href)    sends the document's address once the DOM is ready,
// or with null where the engine offers no channel to this world (calls are
// then answered with an error). It must run where page code cannot reach it
// or the document key that the native side hands it after each commit:
// through engine.onKey(listener) where the engine has it (an engine without
// script worlds), else as globalThis.__shellkitKey, then
// globalThis.__shellkitForward(), in the shell's own world.
//
// The bridge and this channel meet once, at document start, before any page
// script runs: whichever runs second completes the meeting. The bridge hands
// over its private port (an EventTarget, as the relatedTarget of a focus
// event on the document); calls and replies then travel as events on that
// port only, which page code cannot reach. Later meetings are ignored.
(function (engine) {
  if (globalThis.__shellkitForward) return;

  var CHANNEL_EVENT = "__shellkit_channel__";
  var CONNECT_EVENT = "__shellkit_connect__";
  var CONNECTED_EVENT = "__shellkit_connected__";
  var CALL_EVENT = "__shellkit_call__";
  var REPLY_EVENT = "__shellkit_reply__";
  // Call ids as the bridge writes them: 1 to 2^53 - 1 in plain decimal.
  var CALL_ID = /^[1-9][0-9]{0,15}$/;
  var MAX_CALL_ID = 9007199254740991;
  var NO_CHANNEL_TEXT = "the shell's channel to the native side is missing";
  var NO_ANSWER_TEXT = "the native side gave no answer";

  var port = null;
  var waiting = [];
  // The document's key, where the engine hands it over through onKey.
  var key = null;
  var keyFromEngine = !!(engine && engine.onKey);

  function currentKey() {
    return keyFromEngine ? key : globalThis.__shellkitKey;
  }
  // Replies that came back since the last hand-over, one a line (a reply is
  // JSON text, which holds no raw line break): replies that arrive together
  // cross into the page's world together.
  var replies = "";

  function handOver() {
    var texts = replies;
    replies = "";
    port.dispatchEvent(new CustomEvent(REPLY_EVENT, { detail: texts }));
  }

  function reply(text) {
    if (replies === "") {
      queueMicrotask(handOver);
      replies = text;
    } else {
      replies = replies + "\n" + text;
    }
  }

  function fail(id, message) {
    reply(JSON.stringify({ id: Number(id), ok: false, error: message }));
  }

  function send(id, body) {
    if (!engine) {
      fail(id, NO_CHANNEL_TEXT);
      return;
    }
    engine.post(currentKey() + "\n" + location.href + "\n" + id + "\n" + body)
        .then(function (text) {
          if (typeof text === "string") reply(text);
          else fail(id, NO_ANSWER_TEXT);
        }, function (error) {
          fail(id, String(error && error.message || error));
        });
  }

  function forward() {
    var queued = waiting;
    waiting = [];
    for (var i = 0; i < queued.length; i += 2) send(queued[i], queued[i + 1]);
  }
  if (keyFromEngine) {
    engine.onKey(function (delivered) {
      key = delivered;
      forward();
    });
  } else {
    globalThis.__shellkitForward = forward;
  }

  // "<id>:<body>"; anything else is not the bridge's and is dropped.
  function take(call) {
    var separator = call.indexOf(":");
    if (separator < 1) return;
    var id = call.slice(0, separator);
    if (!CALL_ID.test(id) || Number(id) > MAX_CALL_ID) return;
    var body = call.slice(separator + 1);
    if (typeof currentKey() === "string") send(id, body);
    else waiting.push(id, body);
  }

  // One or more calls, one a line.
  function onCall(event) {
    var detail = event.detail;
    if (typeof detail !== "string") return;
    var calls = detail.split("\n");
    for (var i = 0; i < calls.length; i++) take(calls[i]);
  }

  function connect(event) {
    var offered = event.relatedTarget;
    if (port || !(offered instanceof EventTarget)) return;
    port = offered;
    document.removeEventListener(CONNECT_EVENT, connect, true);
    port.addEventListener(CALL_EVENT, onCall);
    port.dispatchEvent(new Event(CONNECTED_EVENT));
  }
  document.addEventListener(CONNECT_EVENT, connect, true);
  document.dispatchEvent(new Event(CHANNEL_EVENT));

  function announceReady() {
    if (engine) engine.ready(location.href);
  }
  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", announceReady, { once: true });
  } else {
    announceReady();
  }
})
