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
// Events from the native side come through engine.onEvent where the engine
// has it, else through globalThis.__shellkitDeliver(key, name, payloadJson)
// in the shell's own world; either hands them to the bridge only when `key`
// is this document's: an event meant for the document before reaches no
// other.
//
// At most MAX_CALLS_ON_THEIR_WAY calls holding at most MAX_BYTES_ON_THEIR_WAY
// (counted in UTF-16 code units of their bodies) wait for their answers at a
// time; calls past either are answered at once with a refusal naming the
// limit, so that a page cannot make the native side hold more for it.
//
// The bridge and this channel meet once, at document start, before any page
// script runs: whichever runs second completes the meeting. The bridge hands
// over its private port (an EventTarget, as the relatedTarget of a focus
// event on the document); calls and replies then travel as events on that
// port only, which page code cannot reach. Later meetings are ignored.
(function (engine) {
  if (globalThis.__shellkitForward) return;

  const CHANNEL_EVENT = "__shellkit_channel__";
  const CONNECT_EVENT = "__shellkit_connect__";
  const CONNECTED_EVENT = "__shellkit_connected__";
  const CALL_EVENT = "__shellkit_call__";
  const REPLY_EVENT = "__shellkit_reply__";
  // Call ids as the bridge writes them: 1 to 2^53 - 1 in plain decimal.
  const CALL_ID = /^[1-9][0-9]{0,15}$/;
  const MAX_CALL_ID = 9007199254740991;
  const EVENT_EVENT = "__shellkit_event__";
  const NO_CHANNEL_TEXT = "the shell's channel to the native side is missing";
  const NO_ANSWER_TEXT = "the native side gave no answer";
  const MAX_CALLS_ON_THEIR_WAY = 64;
  const MAX_BYTES_ON_THEIR_WAY = 32 * 1024 * 1024;
  const TOO_MANY_CALLS_TEXT = "this page already has " + MAX_CALLS_ON_THEIR_WAY +
      " command calls on their way, the most it may; wait for their answers";
  const TOO_MANY_BYTES_TEXT = "this page's command calls on their way would hold more than " +
      MAX_BYTES_ON_THEIR_WAY / (1024 * 1024) + " MiB, the most they may; wait for their answers";

  let port = null;
  let waiting = [];
  let callsOnTheirWay = 0;
  let bytesOnTheirWay = 0;
  // The document's key, where the engine hands it over through onKey.
  let key = null;
  const keyFromEngine = !!(engine && engine.onKey);

  function currentKey() {
    return keyFromEngine ? key : globalThis.__shellkitKey;
  }
  // Replies that came back since the last hand-over, one a line (a reply is
  // JSON text, which holds no raw line break): replies that arrive together
  // cross into the page's world together.
  let replies = "";

  function handOver() {
    const texts = replies;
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

  // A call counts from the moment it is taken until its answer is back.
  function answered(size) {
    callsOnTheirWay--;
    bytesOnTheirWay -= size;
  }

  function send(id, body) {
    if (!engine) {
      answered(body.length);
      fail(id, NO_CHANNEL_TEXT);
      return;
    }
    engine.post(currentKey() + "\n" + location.href + "\n" + id + "\n" + body)
        .then(function (text) {
          answered(body.length);
          if (typeof text === "string") reply(text);
          else fail(id, NO_ANSWER_TEXT);
        }, function (error) {
          answered(body.length);
          fail(id, String(error && error.message || error));
        });
  }

  function forward() {
    const queued = waiting;
    waiting = [];
    for (let i = 0; i < queued.length; i += 2) send(queued[i], queued[i + 1]);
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
    const separator = call.indexOf(":");
    if (separator < 1) return;
    const id = call.slice(0, separator);
    if (!CALL_ID.test(id) || Number(id) > MAX_CALL_ID) return;
    const body = call.slice(separator + 1);
    if (callsOnTheirWay >= MAX_CALLS_ON_THEIR_WAY) {
      fail(id, TOO_MANY_CALLS_TEXT);
      return;
    }
    if (bytesOnTheirWay + body.length > MAX_BYTES_ON_THEIR_WAY) {
      fail(id, TOO_MANY_BYTES_TEXT);
      return;
    }
    callsOnTheirWay++;
    bytesOnTheirWay += body.length;
    if (typeof currentKey() === "string") send(id, body);
    else waiting.push(id, body);
  }

  // One or more calls, one a line.
  function onCall(event) {
    const detail = event.detail;
    if (typeof detail !== "string") return;
    const calls = detail.split("\n");
    for (let i = 0; i < calls.length; i++) take(calls[i]);
  }

  // An event of the native side for the document whose key it names.
  function deliver(documentKey, name, payloadJson) {
    if (!port || typeof documentKey !== "string" || documentKey !== currentKey()) return;
    if (typeof name !== "string" || typeof payloadJson !== "string") return;
    port.dispatchEvent(new CustomEvent(EVENT_EVENT, { detail: name + "\n" + payloadJson }));
  }
  if (engine && engine.onEvent) {
    // "<key>\n<name>\n<payload JSON>", handed over by the engine's primitives.
    engine.onEvent(function (text) {
      const keyEnd = text.indexOf("\n");
      const nameEnd = keyEnd < 0 ? -1 : text.indexOf("\n", keyEnd + 1);
      if (nameEnd < 0) return;
      deliver(text.slice(0, keyEnd), text.slice(keyEnd + 1, nameEnd), text.slice(nameEnd + 1));
    });
  } else {
    globalThis.__shellkitDeliver = deliver;
  }

  function connect(event) {
    const offered = event.relatedTarget;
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
