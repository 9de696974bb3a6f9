// The path separators of this platform, read by the page API's path functions.
Object.defineProperty(window.__SHELL_INTERNALS__.plugins, "path", { value: { sep: "/", delimiter: ":" } });
