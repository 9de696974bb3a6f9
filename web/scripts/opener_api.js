// The opener's page API: __SHELL_PLUGIN_OPENER__, and __SHELL__.opener when
// the page API bundle has made __SHELL__. Every call goes through the
// bridge's invoke as it is at call time, so a page's mocks see it.
var __SHELL_PLUGIN_OPENER__ = (function () {
  function invoke(command, args) {
    return window.__SHELL_INTERNALS__.invoke("plugin:opener|" + command, args);
  }

  // An openWith left undefined drops out of the JSON body: no program named.
  async function openUrl(url, openWith) {
    await invoke("open_url", { url, with: openWith });
  }

  async function openPath(path, openWith) {
    await invoke("open_path", { path, with: openWith });
  }

  async function revealItemInDir(paths) {
    return invoke("reveal_item_in_dir", { paths: typeof paths === "string" ? [paths] : paths });
  }

  const opener = { openUrl, openPath, revealItemInDir };
  const shell = window.__SHELL__;
  if ("__SHELL__" in window && shell !== null && (typeof shell === "object" || typeof shell === "function")) {
    try {
      Object.defineProperty(shell, "opener", { value: opener, enumerable: true });
    } catch (error) {
      // A frozen or sealed __SHELL__ keeps what it has.
      console.error(error);
    }
  }
  return opener;
})();
