// Adds __SHELL__.opener. Runs at document start after the bridge.
(function () {
  const shell = window.__SHELL__;
  if (!shell || shell.opener) return;

  function invoke(cmd, args) {
    return window.__SHELL_INTERNALS__.invoke(cmd, args);
  }

  const opener = {
    openUrl: function (url, openWith) {
      const args = { url: url };
      if (openWith !== undefined) args["with"] = openWith;
      return invoke("plugin:opener|open_url", args).then(function () {});
    },
    openPath: function (path, openWith) {
      return invoke("plugin:opener|open_path", { path: path, "with": openWith }).then(function () {});
    },
    revealItemInDir: function (paths) {
      return invoke("plugin:opener|reveal_item_in_dir", {
        paths: typeof paths === "string" ? [paths] : paths,
      }).then(function () {});
    },
  };
  Object.defineProperty(shell, "opener", {
    value: opener,
    writable: false,
    enumerable: true,
    configurable: false,
  });
})();
