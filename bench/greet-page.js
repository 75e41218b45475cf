// Served as the page of the greet round-trip benchmark (after the harness's
// driver, which runs the benchmark's phases). Calls `greet` through the
// shell's bridge when the page has one, else through the bare window's
// message handler with reply; both answer the same text.
(function () {
  var REPLY_TAIL = "! You've been greeted from the native side!";

  function greeter() {
    if (window.__SHELL__) {
      var invoke = window.__SHELL__.core.invoke;
      return { api: "__SHELL__.core.invoke", greet: function (name) { return invoke("greet", { name: name }); } };
    }
    var handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.greet;
    if (handler) {
      return { api: "webkit.messageHandlers.greet", greet: function (name) { return handler.postMessage({ name: name }); } };
    }
    return null;
  }

  function isReply(reply, name) {
    return reply === "Hello, " + name + REPLY_TAIL;
  }

  async function sequential(calls) {
    var greet = greeter().greet;
    var correct = 0;
    var start = performance.now();
    for (var i = 0; i < calls; i++) {
      if (isReply(await greet("n" + i), "n" + i)) correct++;
    }
    return { ms: performance.now() - start, correct: correct };
  }

  // All calls at once. sendMs: until the last call has been handed on (the
  // page's and the sending side's share); ms: until the last reply.
  async function concurrent(calls) {
    var greet = greeter().greet;
    var start = performance.now();
    var pending = [];
    for (var i = 0; i < calls; i++) pending.push(greet("c" + i));
    var sendMs = performance.now() - start;
    var replies = await Promise.all(pending);
    var ms = performance.now() - start;
    var correct = replies.filter(function (reply, i) { return isReply(reply, "c" + i); }).length;
    return { ms: ms, sendMs: sendMs, correct: correct };
  }

  window.greetBench = {
    api: function () { var g = greeter(); return g && g.api; },
    sequential: sequential,
    concurrent: concurrent,
  };
})();
