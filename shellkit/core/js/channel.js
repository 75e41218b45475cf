// Carries command calls between the page's bridge and the native side, and
// tells the native side when the document's DOM is ready. Engine-neutral: it
// is called with the engine's primitives,
//   post(message)  sends {key, href, id, body}; a promise of the reply text,
//   ready(message) sends {href} once the DOM is ready,
// or with null where the engine offers no channel to this world. It must run
// where page code cannot reach it or the document key that the native side
// hands it after each commit (globalThis.__shellkitKey, then
// globalThis.__shellkitForward()).
(function (engine) {
  if (!engine || globalThis.__shellkitForward) return;

  var REPLY_EVENT = "__shellkit_reply__";
  var waiting = [];

  function reply(text) {
    document.dispatchEvent(new CustomEvent(REPLY_EVENT, { detail: text }));
  }

  function fail(id, message) {
    reply(JSON.stringify({ id: id, ok: false, error: message }));
  }

  function send(call) {
    engine.post({ key: globalThis.__shellkitKey, href: location.href, id: call.id, body: call.body })
        .then(function (text) {
          if (typeof text === "string") reply(text);
          else fail(call.id, "the native side gave no answer");
        }, function (error) {
          fail(call.id, String(error && error.message || error));
        });
  }

  globalThis.__shellkitForward = function () {
    var queued = waiting;
    waiting = [];
    queued.forEach(send);
  };

  document.addEventListener("__shellkit_invoke__", function (event) {
    var detail = event.detail;
    if (typeof detail !== "string") return;
    var separator = detail.indexOf(":");
    var id = Number(detail.slice(0, separator));
    if (separator < 1 || !(id > 0) || id % 1 !== 0) return;
    var call = { id: id, body: detail.slice(separator + 1) };
    if (typeof globalThis.__shellkitKey === "string") send(call);
    else waiting.push(call);
  }, true);

  function announceReady() {
    engine.ready({ href: location.href });
  }
  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", announceReady, { once: true });
  } else {
    announceReady();
  }
})
