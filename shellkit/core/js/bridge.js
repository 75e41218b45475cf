// Defines window.__SHELL__, the object through which pages call the native
// side. Runs at document start in the top frame, before the page's scripts.
//
// Calls and replies travel over a private port, an EventTarget that only
// this script and the shell's own channel (in a script world of its own)
// hold: page code cannot listen to other callers' replies or dispatch
// replies of its own. Everything the bridge uses from the page's world is
// taken now, before page code can replace it, and called through the copies
// taken; objects handed to built-ins have no prototype, so that no property
// page code adds to Object.prototype or Array.prototype is ever read on the
// way.
(function () {
  if (window.__SHELL_INTERNALS__) return;

  // The meeting with the channel (see channel.js): whichever of the two
  // scripts runs second completes it, before any page script runs.
  const CHANNEL_EVENT = "__shellkit_channel__";
  const CONNECT_EVENT = "__shellkit_connect__";
  const CONNECTED_EVENT = "__shellkit_connected__";
  const CALL_EVENT = "__shellkit_call__";
  const REPLY_EVENT = "__shellkit_reply__";
  const EVENT_EVENT = "__shellkit_event__";
  // The native side refuses larger and deeper calls; refusing here spares
  // the trip (and a cycle in the arguments ends here).
  const MAX_BODY_LENGTH = 8 * 1024 * 1024;
  const MAX_NESTING = 128;

  const apply = Reflect.apply;
  const stringify = JSON.stringify;
  const parse = JSON.parse;
  const objectKeys = Object.keys;
  const getPrototypeOf = Object.getPrototypeOf;
  const setPrototypeOf = Object.setPrototypeOf;
  const getOwnPropertyDescriptor = Object.getOwnPropertyDescriptor;
  const defineProperty = Object.defineProperty;
  const freeze = Object.freeze;
  const isArray = Array.isArray;
  const hasOwn = Object.prototype.hasOwnProperty;
  const indexOf = String.prototype.indexOf;
  const stringSlice = String.prototype.slice;
  const isView = ArrayBuffer.isView;
  const PromiseCtor = Promise;
  const promiseThen = Promise.prototype.then;
  const laterInThisTask = queueMicrotask;
  const MapCtor = Map;
  const mapGet = Map.prototype.get;
  const mapSet = Map.prototype.set;
  const mapHas = Map.prototype.has;
  const SetCtor = Set;
  const setAdd = Set.prototype.add;
  const setHas = Set.prototype.has;
  const setDelete = Set.prototype.delete;
  const setForEach = Set.prototype.forEach;
  const EventTargetCtor = EventTarget;
  const CustomEventCtor = CustomEvent;
  const FocusEventCtor = FocusEvent;
  const addListener = EventTarget.prototype.addEventListener;
  const removeListener = EventTarget.prototype.removeEventListener;
  const dispatch = EventTarget.prototype.dispatchEvent;
  const detailOf = getOwnPropertyDescriptor(CustomEvent.prototype, "detail").get;
  const Uint8ArrayCtor = Uint8Array;
  const TYPED_ARRAY_PROTOTYPE = getPrototypeOf(Uint8Array.prototype);
  const bufferSize = getOwnPropertyDescriptor(ArrayBuffer.prototype, "byteLength").get;
  const typedBuffer = getOwnPropertyDescriptor(TYPED_ARRAY_PROTOTYPE, "buffer").get;
  const typedOffset = getOwnPropertyDescriptor(TYPED_ARRAY_PROTOTYPE, "byteOffset").get;
  const typedSize = getOwnPropertyDescriptor(TYPED_ARRAY_PROTOTYPE, "byteLength").get;
  const viewBuffer = getOwnPropertyDescriptor(DataView.prototype, "buffer").get;
  const viewOffset = getOwnPropertyDescriptor(DataView.prototype, "byteOffset").get;
  const viewSize = getOwnPropertyDescriptor(DataView.prototype, "byteLength").get;
  const dateTime = Date.prototype.getTime;
  const dateText = Date.prototype.toISOString;
  const TypeErrorCtor = TypeError;
  const StringCtor = String;
  const doc = document;
  const OBJECT_PROTOTYPE = Object.prototype;
  const ARRAY_PROTOTYPE = Array.prototype;
  // A toJSON found on these (or above them) is never called: page code may
  // have put it there to read the arguments of other callers.
  const BUILT_IN_PROTOTYPES = new SetCtor();
  [Object, Array, Date, Function, RegExp, Error, Map, Set, WeakMap, WeakSet, Promise, Number,
   String, Boolean, ArrayBuffer, DataView, Uint8Array, getPrototypeOf(Uint8Array)].forEach(function (type) {
    apply(setAdd, BUILT_IN_PROTOTYPES, [type.prototype]);
  });

  const port = new EventTargetCtor();
  const pending = { __proto__: null };
  const listeners = new MapCtor();
  let nextId = 1;
  // Calls made since the last hand-over, "<id>:<body>" each, one a line
  // (JSON text holds no raw line break): handed to the channel together
  // once the running script and its promise jobs are done, so that a burst
  // of calls crosses into the channel's world once.
  let outgoing = "";
  // Replies that arrived, settled after the reply event is over: settling
  // may run page code (a "then" on the answer), which must not see the event.
  const arrived = { __proto__: null };
  let arrivedHead = 0;
  let arrivedTail = 0;

  function emptyArray() {
    return setPrototypeOf([], null);
  }

  // Whether `value` (an object) is a plain object or array. The date and
  // buffer checks below learn what an object is by a call that throws for
  // anything else, which is slow; plain ones are spared it.
  function isOrdinary(value) {
    const prototype = getPrototypeOf(value);
    return prototype === OBJECT_PROTOTYPE || prototype === ARRAY_PROTOTYPE || prototype === null;
  }

  function isDate(value) {
    try {
      apply(dateTime, value, []);
      return true;
    } catch {
      return false;
    }
  }

  // The toJSON of `value` from its own class, if any; none from the
  // built-in prototypes.
  function ownToJson(value) {
    for (let object = value; object !== null && !apply(setHas, BUILT_IN_PROTOTYPES, [object]);
         object = getPrototypeOf(object)) {
      const found = getOwnPropertyDescriptor(object, "toJSON");
      if (found) return typeof found.value === "function" ? found.value : null;
    }
    return null;
  }

  // A copy of `value` that JSON.stringify turns into the text it would give
  // for `value`, read through own properties only: every object in it has
  // no prototype. Dates become their ISO text; undefined, functions and
  // symbols are left out as JSON leaves them out.
  function plain(value, key, depth) {
    if (value === null || typeof value !== "object") {
      if (typeof value === "bigint") throw new TypeErrorCtor("a BigInt cannot be sent");
      return value;
    }
    if (depth > MAX_NESTING) throw new TypeErrorCtor("the arguments are nested too deeply");
    if (!isOrdinary(value) && isDate(value)) {
      const time = apply(dateTime, value, []);
      return time === time ? apply(dateText, value, []) : null;
    }
    const toJson = ownToJson(value);
    if (toJson) return plain(apply(toJson, value, [key]), key, depth);
    let copy;
    if (isArray(value)) {
      copy = emptyArray();
      for (let i = 0, length = value.length; i < length; i++) {
        const item = apply(hasOwn, value, [i]) ? plain(value[i], StringCtor(i), depth + 1) : null;
        const itemType = typeof item;
        copy[i] = item === undefined || itemType === "function" || itemType === "symbol" ? null : item;
      }
      return copy;
    }
    copy = { __proto__: null };
    const keys = objectKeys(value);
    for (let k = 0; k < keys.length; k++) {
      const member = plain(value[keys[k]], keys[k], depth + 1);
      const memberType = typeof member;
      if (member !== undefined && memberType !== "function" && memberType !== "symbol") {
        copy[keys[k]] = member;
      }
    }
    return copy;
  }

  function isArrayBuffer(value) {
    try {
      apply(bufferSize, value, []);
      return true;
    } catch {
      return false;
    }
  }

  function isRawBytes(value) {
    if (value === null || typeof value !== "object" || isOrdinary(value)) return false;
    return isView(value) || isArrayBuffer(value);
  }

  // The bytes of a buffer, typed array or DataView as an array of numbers.
  function rawBytes(value) {
    let bytes;
    if (isArrayBuffer(value)) {
      bytes = new Uint8ArrayCtor(value);
    } else {
      let getters;
      try {
        apply(typedBuffer, value, []);
        getters = [typedBuffer, typedOffset, typedSize];
      } catch {
        getters = [viewBuffer, viewOffset, viewSize];
      }
      bytes = new Uint8ArrayCtor(apply(getters[0], value, []), apply(getters[1], value, []),
                                 apply(getters[2], value, []));
    }
    const copy = emptyArray();
    for (let i = 0, length = apply(typedSize, bytes, []); i < length; i++) copy[i] = bytes[i];
    return copy;
  }

  function callBody(cmd, args, options) {
    const call = { __proto__: null, cmd: cmd };
    if (isRawBytes(args)) call.raw = rawBytes(args);
    else call.args = plain(args, "args", 2);
    const sentOptions = plain(options, "options", 2);
    if (sentOptions !== undefined) call.options = sentOptions;
    return stringify(call);
  }

  function settle(text) {
    let reply;
    try {
      reply = parse(text);
    } catch {
      return;
    }
    if (reply === null || typeof reply !== "object") return;
    const entry = pending[reply.id];
    if (!entry) return;
    delete pending[reply.id];
    if (reply.ok === true) entry.resolve(reply.value);
    else entry.reject(reply.error);
  }

  function settleArrived() {
    while (arrivedHead < arrivedTail) {
      const texts = arrived[arrivedHead];
      delete arrived[arrivedHead++];
      // Not String.prototype.split: it would look up a splitter that page
      // code can add to String.prototype.
      for (let start = 0, end; start <= texts.length; start = end + 1) {
        end = apply(indexOf, texts, ["\n", start]);
        if (end < 0) end = texts.length;
        settle(apply(stringSlice, texts, [start, end]));
      }
    }
  }

  // One or more replies, one a line.
  apply(addListener, port, [REPLY_EVENT, function (event) {
    const texts = apply(detailOf, event, []);
    if (typeof texts !== "string") return;
    if (arrivedHead === arrivedTail) apply(laterInThisTask, window, [settleArrived]);
    arrived[arrivedTail++] = texts;
  }]);

  function connect() {
    const init = { __proto__: null, relatedTarget: port };
    apply(dispatch, doc, [new FocusEventCtor(CONNECT_EVENT, init)]);
  }
  function connected() {
    apply(removeListener, doc, [CHANNEL_EVENT, connect, true]);
  }
  apply(addListener, port, [CONNECTED_EVENT, connected]);
  apply(addListener, doc, [CHANNEL_EVENT, connect, true]);
  connect();

  function invoke(cmd, args, options) {
    if (args === undefined) args = {};
    return new PromiseCtor(function (resolve, reject) {
      if (typeof cmd !== "string") {
        reject("the command name must be a text");
        return;
      }
      let body;
      try {
        body = callBody(cmd, args, options);
      } catch (e) {
        reject("the arguments cannot be sent: " + StringCtor(e));
        return;
      }
      if (body.length > MAX_BODY_LENGTH) {
        reject("the command call is too large");
        return;
      }
      const id = nextId++;
      pending[id] = { __proto__: null, resolve: resolve, reject: reject };
      if (outgoing === "") {
        apply(laterInThisTask, window, [handOver]);
        outgoing = id + ":" + body;
      } else {
        outgoing = outgoing + "\n" + id + ":" + body;
      }
    });
  }

  function handOver() {
    const init = { __proto__: null, detail: outgoing };
    outgoing = "";
    apply(dispatch, port, [new CustomEventCtor(CALL_EVENT, init)]);
  }

  // An event of the native side, handed over by the channel (only for this
  // document) as "<name>\n<payload JSON>", for the handlers the native side
  // agreed to.
  function deliverEvent(name, payloadJson) {
    const handlers = apply(mapGet, listeners, [name]);
    if (!handlers) return;
    let payload;
    try {
      payload = parse(payloadJson);
    } catch {
      return;
    }
    apply(setForEach, handlers, [function (handler) {
      try {
        handler({ event: name, payload: payload });
      } catch {
        // an error of one handler stays with it
      }
    }]);
  }

  apply(addListener, port, [EVENT_EVENT, function (event) {
    const text = apply(detailOf, event, []);
    if (typeof text !== "string") return;
    const end = apply(indexOf, text, ["\n"]);
    if (end < 0) return;
    deliverEvent(apply(stringSlice, text, [0, end]), apply(stringSlice, text, [end + 1]));
  }]);

  // The handler hears events only once the native side has agreed that this
  // document listens: a refused (or still unanswered) listen registers
  // nothing.
  function listen(name, handler) {
    return apply(promiseThen, invoke("plugin:event|listen", { event: name }), [function () {
      if (!apply(mapHas, listeners, [name])) apply(mapSet, listeners, [name, new SetCtor()]);
      const handlers = apply(mapGet, listeners, [name]);
      apply(setAdd, handlers, [handler]);
      return function unlisten() {
        apply(setDelete, handlers, [handler]);
        return invoke("plugin:event|unlisten", { event: name });
      };
    }]);
  }

  defineProperty(window, "__SHELL_INTERNALS__", {
    __proto__: null,
    value: freeze({ invoke: invoke }),
    writable: false,
    enumerable: false,
    configurable: false,
  });

  function command(name) {
    return function (args) {
      return invoke(name, args);
    };
  }

  window.__SHELL__ = {
    core: freeze({
      invoke: function (cmd, args, options) {
        if (args === undefined) args = {};
        return invoke(cmd, args, options);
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
