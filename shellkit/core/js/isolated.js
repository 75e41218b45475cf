// Carries command calls between the page's bridge and the native side. Runs
// in the shell's own script world of the top frame: page code and frames
// cannot reach the message handler or the document key that the native side
// sets after each commit.
(function () {
  var handler = window.webkit && window.webkit.messageHandlers &&
      window.webkit.messageHandlers.shellkit;
  if (!handler || globalThis.__shellkitForward) return;

  var REPLY_EVENT = "__shellkit_reply__";
  var waiting = [];

  function reply(text) {
    document.dispatchEvent(new CustomEvent(REPLY_EVENT, { detail: text }));
  }

  function fail(body, message) {
    var id = null;
    try {
      id = JSON.parse(body).id;
    } catch (e) {}
    if (typeof id === "number") {
      reply(JSON.stringify({ id: id, ok: false, error: message }));
    }
  }

  function send(body) {
    handler.postMessage({ key: globalThis.__shellkitKey, href: location.href, body: body })
        .then(function (text) {
          if (typeof text === "string") reply(text);
          else fail(body, "the native side gave no answer");
        }, function (error) {
          fail(body, String(error && error.message || error));
        });
  }

  globalThis.__shellkitForward = function () {
    var queued = waiting;
    waiting = [];
    queued.forEach(send);
  };

  document.addEventListener("__shellkit_invoke__", function (event) {
    var body = event.detail;
    if (typeof body !== "string") return;
    if (typeof globalThis.__shellkitKey === "string") send(body);
    else waiting.push(body);
  }, true);
})();
