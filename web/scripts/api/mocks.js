const mocks = (() => {
  const internals = () => globalThis.__SHELL_INTERNALS__;
  const MOCKED_MEMBERS = [
    "callbacks",
    "convertFileSrc",
    "invoke",
    "metadata",
    "runCallback",
    "transformCallback",
    "unregisterCallback",
  ];

  // The bridge's own members, as the shell set them up, for clearMocks.
  const originals = new Map();
  if (internals()) {
    for (const name of MOCKED_MEMBERS) originals.set(name, Object.getOwnPropertyDescriptor(internals(), name));
  }

  function replace(name, value) {
    Object.defineProperty(internals(), name, { value, writable: true, configurable: true });
  }

  // A page tested without the shell has no bridge object at all.
  function ensureInternals() {
    if (!globalThis.__SHELL_INTERNALS__) globalThis.__SHELL_INTERNALS__ = { plugins: {} };
  }

  const NOT_AN_EVENT_COMMAND = Symbol("not an event command");

  // Listen, emit and unlisten answered in the page, for shouldMockEvents.
  function mockedEvents(runCallback) {
    const listeners = new Map();
    return (cmd, args) => {
      switch (cmd) {
        case "plugin:event|listen": {
          if (!listeners.has(args.event)) listeners.set(args.event, []);
          listeners.get(args.event).push(args.handler);
          return args.handler;
        }
        case "plugin:event|emit":
        case "plugin:event|emit_to": {
          for (const id of listeners.get(args.event) || []) {
            runCallback(id, { event: args.event, payload: args.payload, id });
          }
          return null;
        }
        case "plugin:event|unlisten": {
          const ids = listeners.get(args.event);
          if (ids && ids.includes(args.eventId)) ids.splice(ids.indexOf(args.eventId), 1);
          return null;
        }
        default:
          return NOT_AN_EVENT_COMMAND;
      }
    };
  }

  // Every invoke goes to `cb(cmd, args, options)`, whose result (or promise)
  // settles the call; callbacks live in a table of the mock's own.
  function mockIPC(cb, options) {
    ensureInternals();
    const callbacks = new Map();
    function transformCallback(callback, once = false) {
      const id = globalThis.crypto.getRandomValues(new Uint32Array(1))[0];
      callbacks.set(id, (data) => {
        if (once) callbacks.delete(id);
        return callback && callback(data);
      });
      return id;
    }
    function unregisterCallback(id) {
      callbacks.delete(id);
    }
    function runCallback(id, data) {
      const callback = callbacks.get(id);
      if (callback) {
        callback(data);
      } else {
        console.warn(`No mocked callback with id ${id} is registered.`);
      }
    }
    const events = options && options.shouldMockEvents ? mockedEvents(runCallback) : null;
    replace("callbacks", callbacks);
    replace("transformCallback", transformCallback);
    replace("unregisterCallback", unregisterCallback);
    replace("runCallback", runCallback);
    replace("invoke", async (cmd, args, invokeOptions) => {
      if (events) {
        const answered = events(cmd, args);
        if (answered !== NOT_AN_EVENT_COMMAND) return answered;
      }
      return cb(cmd, args, invokeOptions);
    });
  }

  // The page believes it runs in the window (and web view) `current`.
  // Further labels may be passed; only the current window is part of the
  // metadata, so they change nothing.
  function mockWindows(current) {
    ensureInternals();
    replace("metadata", {
      currentWindow: { label: current },
      currentWebview: { windowLabel: current, label: current },
    });
  }

  // convertFileSrc as it behaves on `osName` ("windows" and "android" serve
  // files from http://<protocol>.localhost/, the others from <protocol>://localhost/).
  function mockConvertFileSrc(osName) {
    ensureInternals();
    replace("convertFileSrc", (filePath, protocol = "asset") => {
      const encoded = encodeURIComponent(filePath);
      return osName === "windows" || osName === "android"
        ? `http://${protocol}.localhost/${encoded}`
        : `${protocol}://localhost/${encoded}`;
    });
  }

  // Puts the shell's own members back (or removes the mocked ones where the
  // shell had none).
  function clearMocks() {
    const target = internals();
    if (!target) return;
    for (const name of MOCKED_MEMBERS) {
      const original = originals.get(name);
      if (original) {
        Object.defineProperty(target, name, original);
      } else {
        delete target[name];
      }
    }
  }

  return Object.freeze({ clearMocks, mockConvertFileSrc, mockIPC, mockWindows });
})();
