// Defines window.__SHELL__, the object through which pages call the native
// side. Runs at document start in the top frame, before the page's scripts.
(function () {
  if (window.__SHELL_INTERNALS__) return;

  var INVOKE_EVENT = "__shellkit_invoke__";
  var REPLY_EVENT = "__shellkit_reply__";
  // The native side refuses larger calls; refusing here spares the trip.
  var MAX_BODY_LENGTH = 8 * 1024 * 1024;
  var dispatchEvent = EventTarget.prototype.dispatchEvent;
  var CustomEventCtor = window.CustomEvent;
  var stringify = JSON.stringify;
  var parse = JSON.parse;
  var pending = new Map();
  var listeners = new Map();
  var nextId = 1;

  function isRawBytes(value) {
    return value instanceof ArrayBuffer || ArrayBuffer.isView(value);
  }

  function rawBytes(value) {
    var view = value instanceof ArrayBuffer
        ? new Uint8Array(value)
        : new Uint8Array(value.buffer, value.byteOffset, value.byteLength);
    return Array.prototype.slice.call(view);
  }

  document.addEventListener(REPLY_EVENT, function (event) {
    var reply;
    try {
      reply = parse(event.detail);
    } catch (e) {
      return;
    }
    var entry = reply && pending.get(reply.id);
    if (!entry) return;
    pending.delete(reply.id);
    if (reply.ok) entry.resolve(reply.value);
    else entry.reject(reply.error);
  }, true);

  function invoke(cmd, args, options) {
    if (args === undefined) args = {};
    return new Promise(function (resolve, reject) {
      if (typeof cmd !== "string") {
        reject("the command name must be a text");
        return;
      }
      var id = nextId++;
      var body;
      try {
        body = isRawBytes(args)
            ? stringify({ cmd: cmd, raw: rawBytes(args), options: options })
            : stringify({ cmd: cmd, args: args, options: options });
      } catch (e) {
        reject("the arguments cannot be sent: " + e);
        return;
      }
      if (body.length > MAX_BODY_LENGTH) {
        reject("the command call is too large");
        return;
      }
      pending.set(id, { resolve: resolve, reject: reject });
      // "<id>:<body>": a text crosses into the shell's script world as it is.
      dispatchEvent.call(document, new CustomEventCtor(INVOKE_EVENT, { detail: id + ":" + body }));
    });
  }

  // Called by the native side to deliver an event to the page's listeners.
  function deliverEvent(name, payloadJson) {
    var handlers = listeners.get(name);
    if (!handlers) return;
    var payload;
    try {
      payload = parse(payloadJson);
    } catch (e) {
      return;
    }
    handlers.forEach(function (handler) {
      try {
        handler({ event: name, payload: payload });
      } catch (e) {}
    });
  }

  function listen(name, handler) {
    if (!listeners.has(name)) listeners.set(name, new Set());
    listeners.get(name).add(handler);
    return invoke("plugin:event|listen", { event: name }).then(function () {
      return function unlisten() {
        var handlers = listeners.get(name);
        if (handlers) handlers.delete(handler);
        return invoke("plugin:event|unlisten", { event: name });
      };
    }, function (error) {
      listeners.get(name).delete(handler);
      throw error;
    });
  }

  Object.defineProperty(window, "__SHELL_INTERNALS__", {
    value: Object.freeze({ invoke: invoke, deliverEvent: deliverEvent }),
    writable: false,
    enumerable: false,
    configurable: false,
  });

  function command(name) {
    return function (args) {
      return window.__SHELL_INTERNALS__.invoke(name, args);
    };
  }

  window.__SHELL__ = {
    core: Object.freeze({
      invoke: function (cmd, args, options) {
        if (args === undefined) args = {};
        return window.__SHELL_INTERNALS__.invoke(cmd, args, options);
      },
    }),
    app: {
      getName: function () { return command("plugin:app|name")(); },
      getVersion: function () { return command("plugin:app|version")(); },
      getIdentifier: function () { return command("plugin:app|identifier")(); },
      getShellVersion: function () { return command("plugin:app|shell_version")(); },
    },
    dpi: {},
    event: {
      listen: listen,
      emit: function (name, payload) {
        return invoke("plugin:event|emit", { event: name, payload: payload });
      },
      emitTo: function (target, name, payload) {
        return invoke("plugin:event|emit_to", { target: target, event: name, payload: payload });
      },
    },
    image: {},
    menu: {},
    mocks: {},
    path: {},
    tray: {},
    webview: {},
    webviewWindow: {},
    window: {},
  };
})();
