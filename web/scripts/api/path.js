const path = (() => {
  // The directories resolveDirectory knows. The App* ones are the system's
  // directory with the application's identifier appended.
  const BaseDirectory = Object.freeze({
    Audio: 1,
    Cache: 2,
    Config: 3,
    Data: 4,
    LocalData: 5,
    Document: 6,
    Download: 7,
    Picture: 8,
    Public: 9,
    Video: 10,
    Resource: 11,
    Temp: 12,
    AppConfig: 13,
    AppData: 14,
    AppLocalData: 15,
    AppCache: 16,
    AppLog: 17,
    Desktop: 18,
    Executable: 19,
    Font: 20,
    Home: 21,
    Runtime: 22,
    Template: 23,
  });

  function resolveDirectory(directory, subPath = null) {
    return core.invoke("plugin:path|resolve_directory", { directory, path: subPath });
  }

  const directoryOf = (directory) => async () => resolveDirectory(directory);

  async function resolveResource(resourcePath) {
    return resolveDirectory(BaseDirectory.Resource, resourcePath);
  }

  // The separators of the platform the shell runs on.
  function sep() {
    return globalThis.__SHELL_INTERNALS__.plugins.path.sep;
  }

  function delimiter() {
    return globalThis.__SHELL_INTERNALS__.plugins.path.delimiter;
  }

  async function basename(filePath, ext) {
    return core.invoke("plugin:path|basename", { path: filePath, ext });
  }

  async function dirname(filePath) {
    return core.invoke("plugin:path|dirname", { path: filePath });
  }

  async function extname(filePath) {
    return core.invoke("plugin:path|extname", { path: filePath });
  }

  async function isAbsolute(filePath) {
    return core.invoke("plugin:path|is_absolute", { path: filePath });
  }

  async function normalize(filePath) {
    return core.invoke("plugin:path|normalize", { path: filePath });
  }

  async function join(...paths) {
    return core.invoke("plugin:path|join", { paths });
  }

  async function resolve(...paths) {
    return core.invoke("plugin:path|resolve", { paths });
  }

  return Object.freeze({
    BaseDirectory,
    appCacheDir: directoryOf(BaseDirectory.AppCache),
    appConfigDir: directoryOf(BaseDirectory.AppConfig),
    appDataDir: directoryOf(BaseDirectory.AppData),
    appLocalDataDir: directoryOf(BaseDirectory.AppLocalData),
    appLogDir: directoryOf(BaseDirectory.AppLog),
    audioDir: directoryOf(BaseDirectory.Audio),
    basename,
    cacheDir: directoryOf(BaseDirectory.Cache),
    configDir: directoryOf(BaseDirectory.Config),
    dataDir: directoryOf(BaseDirectory.Data),
    delimiter,
    desktopDir: directoryOf(BaseDirectory.Desktop),
    dirname,
    documentDir: directoryOf(BaseDirectory.Document),
    downloadDir: directoryOf(BaseDirectory.Download),
    executableDir: directoryOf(BaseDirectory.Executable),
    extname,
    fontDir: directoryOf(BaseDirectory.Font),
    homeDir: directoryOf(BaseDirectory.Home),
    isAbsolute,
    join,
    localDataDir: directoryOf(BaseDirectory.LocalData),
    normalize,
    pictureDir: directoryOf(BaseDirectory.Picture),
    publicDir: directoryOf(BaseDirectory.Public),
    resolve,
    resolveResource,
    resourceDir: directoryOf(BaseDirectory.Resource),
    runtimeDir: directoryOf(BaseDirectory.Runtime),
    sep,
    tempDir: directoryOf(BaseDirectory.Temp),
    templateDir: directoryOf(BaseDirectory.Template),
    videoDir: directoryOf(BaseDirectory.Video),
  });
})();
