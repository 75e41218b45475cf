// Served as /__driver.js to test pages. Lets a test run code in the page
// from outside: the page asks its own server for the next piece of code
// (long poll), runs it as the body of an async function and posts the
// outcome back; a command's `then` code (a navigation, say) runs only once
// the outcome has reached the server, so that it cannot cut the answer off.
// Each document announces itself with a fresh id.
(function () {
  if (window.__E2E_DRIVER__) return;
  var fetchRef = window.fetch.bind(window);
  var stringify = JSON.stringify;
  var AsyncFunction = Object.getPrototypeOf(async function () {}).constructor;
  var doc = Math.random().toString(36).slice(2) + Date.now().toString(36);
  Object.defineProperty(window, '__E2E_DRIVER__', { value: { doc: doc } });

  function post(path, body) {
    return fetchRef(path, {
      method: 'POST',
      headers: { 'content-type': 'application/json' },
      body: stringify(body),
      cache: 'no-store',
    });
  }

  function plain(value) {
    if (value === undefined) return { undefined: true };
    try {
      return { value: JSON.parse(stringify(value)) };
    } catch (e) {
      return { value: String(value) };
    }
  }

  async function run(command) {
    try {
      var fn = new AsyncFunction(command.code);
      var outcome = plain(await fn());
      return { ok: true, value: outcome.value, undefined: outcome.undefined === true };
    } catch (error) {
      return {
        ok: false,
        error: error && error.message !== undefined ? String(error.message) : String(error),
        name: error && error.name,
      };
    }
  }

  async function answer(command) {
    var result = await run(command);
    result.doc = doc;
    result.id = command.id;
    for (var attempt = 0; attempt < 20; attempt++) {
      try {
        await post('/__driver/result', result);
        break;
      } catch (e) {
        await new Promise(function (r) { setTimeout(r, 250); });
      }
    }
    if (command.then) run({ code: command.then });
  }

  async function loop() {
    for (;;) {
      try {
        await post('/__driver/hello', { doc: doc, href: location.href });
        break;
      } catch (e) {
        await new Promise(function (r) { setTimeout(r, 250); });
      }
    }
    for (;;) {
      var response;
      try {
        response = await fetchRef('/__driver/next?doc=' + doc, { cache: 'no-store' });
      } catch (e) {
        await new Promise(function (r) { setTimeout(r, 250); });
        continue;
      }
      if (response.status !== 200) continue;
      var command = await response.json();
      // Not awaited: a piece of code that never finishes must not hold up
      // the ones after it.
      answer(command);
    }
  }
  loop();
})();
