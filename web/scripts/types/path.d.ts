// __SHELL__.path: paths of the system the shell runs on. The operations are
// lexical ("/" separated; ".." is resolved against the text, not links).

/** The App* directories are the system's directory with the application's identifier appended. */
export declare const BaseDirectory: {
  readonly Audio: 1;
  readonly Cache: 2;
  readonly Config: 3;
  readonly Data: 4;
  readonly LocalData: 5;
  readonly Document: 6;
  readonly Download: 7;
  readonly Picture: 8;
  readonly Public: 9;
  readonly Video: 10;
  /** The directory of the running program. */
  readonly Resource: 11;
  readonly Temp: 12;
  readonly AppConfig: 13;
  readonly AppData: 14;
  readonly AppLocalData: 15;
  readonly AppCache: 16;
  /** Below the per-user state directory (XDG state home on Linux). */
  readonly AppLog: 17;
  readonly Desktop: 18;
  /** Where the user's own programs go (~/.local/bin on Linux). */
  readonly Executable: 19;
  readonly Font: 20;
  readonly Home: 21;
  readonly Runtime: 22;
  readonly Template: 23;
};
export type BaseDirectory = (typeof BaseDirectory)[keyof typeof BaseDirectory];

// Each resolves plugin:path|resolve_directory {directory, path: null}; it
// rejects when the system has no such directory.
export function appCacheDir(): Promise<string>;
export function appConfigDir(): Promise<string>;
export function appDataDir(): Promise<string>;
export function appLocalDataDir(): Promise<string>;
export function appLogDir(): Promise<string>;
export function audioDir(): Promise<string>;
export function cacheDir(): Promise<string>;
export function configDir(): Promise<string>;
export function dataDir(): Promise<string>;
export function desktopDir(): Promise<string>;
export function documentDir(): Promise<string>;
export function downloadDir(): Promise<string>;
export function executableDir(): Promise<string>;
export function fontDir(): Promise<string>;
export function homeDir(): Promise<string>;
export function localDataDir(): Promise<string>;
export function pictureDir(): Promise<string>;
export function publicDir(): Promise<string>;
export function resourceDir(): Promise<string>;
export function runtimeDir(): Promise<string>;
export function tempDir(): Promise<string>;
export function templateDir(): Promise<string>;
export function videoDir(): Promise<string>;

/** A path below the resource directory; rejects a path with ".." or a leading "/". */
export function resolveResource(resourcePath: string): Promise<string>;

/** "/" */
export function sep(): string;
/** ":" */
export function delimiter(): string;

/** The last component, less `ext` when it ends in it; rejects for "/" and "". */
export function basename(path: string, ext?: string): Promise<string>;
/** All but the last component ("" for a single relative one); rejects for "/" and "". */
export function dirname(path: string): Promise<string>;
/** The extension without its dot ("gz" for "a.tar.gz"); rejects when there is none. */
export function extname(path: string): Promise<string>;
export function isAbsolute(path: string): Promise<boolean>;
/** Collapses "//" and ".", resolves "..", drops a trailing "/"; "." when nothing is left. */
export function normalize(path: string): Promise<string>;
/** Appends each part; an absolute part starts afresh. Normalized. */
export function join(...paths: string[]): Promise<string>;
/** As join, from the shell's current directory: always absolute. */
export function resolve(...paths: string[]): Promise<string>;
