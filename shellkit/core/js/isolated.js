// Carries command calls between the page's bridge and the native side. Runs
// in the shell's own script world of the top frame: page code and frames
// cannot reach the message handler or the document key that the native side
// sets after each commit. Also tells the native side when the document's DOM
// is ready.
(function () {
  var handler = window.webkit && window.webkit.messageHandlers &&
      window.webkit.messageHandlers.shellkit;
  if (!handler || globalThis.__shellkitForward) return;

  var REPLY_EVENT = "__shellkit_reply__";
  var waiting = [];

  function reply(text) {
    document.dispatchEvent(new CustomEvent(REPLY_EVENT, { detail: text }));
  }

  function fail(id, message) {
    reply(JSON.stringify({ id: id, ok: false, error: message }));
  }

  function send(call) {
    handler.postMessage({ key: globalThis.__shellkitKey, href: location.href, id: call.id, body: call.body })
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

  var ready = window.webkit.messageHandlers.shellkitReady;
  function announceReady() {
    if (ready) ready.postMessage({ href: location.href });
  }
  if (document.readyState === "loading") {
    document.addEventListener("DOMContentLoaded", announceReady, { once: true });
  } else {
    announceReady();
  }
})();
