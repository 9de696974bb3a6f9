const app = (() => {
  // What getBundleType answers for a packaged build; null for a plain one.
  const BundleType = Object.freeze({ Deb: "deb", Rpm: "rpm", AppImage: "appimage", App: "app", Dmg: "dmg" });

  async function getName() {
    return core.invoke("plugin:app|name");
  }

  async function getVersion() {
    return core.invoke("plugin:app|version");
  }

  async function getIdentifier() {
    return core.invoke("plugin:app|identifier");
  }

  async function getShellVersion() {
    return core.invoke("plugin:app|shell_version");
  }

  async function getBundleType() {
    return core.invoke("plugin:app|bundle_type");
  }

  async function supportsMultipleWindows() {
    return core.invoke("plugin:app|supports_multiple_windows");
  }

  async function show() {
    return core.invoke("plugin:app|app_show");
  }

  async function hide() {
    return core.invoke("plugin:app|app_hide");
  }

  async function setTheme(theme) {
    return core.invoke("plugin:app|set_app_theme", { theme });
  }

  async function setDockVisibility(visible) {
    return core.invoke("plugin:app|set_dock_visibility", { visible });
  }

  async function fetchDataStoreIdentifiers() {
    return core.invoke("plugin:app|fetch_data_store_identifiers");
  }

  async function removeDataStore(uuid) {
    return core.invoke("plugin:app|remove_data_store", { uuid });
  }

  async function defaultWindowIcon() {
    const rid = await core.invoke("plugin:app|default_window_icon");
    return typeof image.Image === "function" ? new image.Image(rid) : new core.Resource(rid);
  }

  async function onBackButtonPress(handler) {
    return core.addPluginListener("app", "back-button", handler);
  }

  return Object.freeze({
    BundleType,
    defaultWindowIcon,
    fetchDataStoreIdentifiers,
    getBundleType,
    getIdentifier,
    getName,
    getShellVersion,
    getVersion,
    hide,
    onBackButtonPress,
    removeDataStore,
    setDockVisibility,
    setTheme,
    show,
    supportsMultipleWindows,
  });
})();
