const core = (() => {
  const internals = () => globalThis.__SHELL_INTERNALS__;

  // The member through which the payload serialiser asks an object for its
  // wire form.
  const SERIALIZE_TO_IPC_FN = "__SHELL_TO_IPC_KEY__";

  // Each of these looks the bridge member up when called, so that mocks
  // installed later take effect.
  function transformCallback(callback, once = false) {
    return internals().transformCallback(callback, once);
  }

  function invoke(cmd, args = {}, options) {
    return internals().invoke(cmd, args, options);
  }

  function convertFileSrc(filePath, protocol = "asset") {
    return internals().convertFileSrc(filePath, protocol);
  }

  function isShell() {
    return Boolean(globalThis.isShell);
  }

  // A stream of messages from one command. The shell numbers the messages;
  // they may arrive out of order (large ones are fetched separately), so
  // they are held back until every earlier one has been handed on.
  class Channel {
    #onmessage = () => {};
    #nextIndex = 0;
    #held = new Map();
    #endIndex = null;

    constructor(onmessage) {
      if (onmessage) this.#onmessage = onmessage;
      this.id = transformCallback((data) => this.#receive(data));
    }

    set onmessage(handler) {
      this.#onmessage = handler;
    }

    get onmessage() {
      return this.#onmessage;
    }

    #receive(data) {
      if (data.end) {
        // The end marker carries the index after the last message.
        this.#endIndex = data.index;
      } else if (data.index === this.#nextIndex) {
        this.#deliver(data.message);
        while (this.#held.has(this.#nextIndex)) {
          const message = this.#held.get(this.#nextIndex);
          this.#held.delete(this.#nextIndex);
          this.#deliver(message);
        }
      } else if (data.index > this.#nextIndex) {
        this.#held.set(data.index, data.message);
      }
      if (this.#endIndex !== null && this.#nextIndex >= this.#endIndex) {
        internals().unregisterCallback(this.id);
      }
    }

    #deliver(message) {
      this.#nextIndex += 1;
      try {
        this.#onmessage(message);
      } catch (error) {
        // One failing handler call must not stall the messages behind it.
        console.error(error);
      }
    }

    [SERIALIZE_TO_IPC_FN]() {
      return `__CHANNEL__:${this.id}`;
    }

    toJSON() {
      return this[SERIALIZE_TO_IPC_FN]();
    }
  }

  // An object that lives in the shell (an image, a menu, ...), held by id.
  class Resource {
    #rid;

    constructor(rid) {
      this.#rid = rid;
    }

    get rid() {
      return this.#rid;
    }

    async close() {
      return invoke("plugin:resources|close", { rid: this.rid });
    }
  }

  class PluginListener {
    constructor(plugin, event, channelId) {
      this.plugin = plugin;
      this.event = event;
      this.channelId = channelId;
    }

    async unregister() {
      return invoke(`plugin:${this.plugin}|remove_listener`, { event: this.event, channelId: this.channelId });
    }
  }

  async function addPluginListener(plugin, event, cb) {
    const handler = new Channel(cb);
    await channelCalls.invokeWithChannel(handler, `plugin:${plugin}|register_listener`, { event, handler });
    return new PluginListener(plugin, event, handler.id);
  }

  async function checkPermissions(plugin) {
    return invoke(`plugin:${plugin}|check_permissions`);
  }

  async function requestPermissions(plugin) {
    return invoke(`plugin:${plugin}|request_permissions`);
  }

  return Object.freeze({
    Channel,
    PluginListener,
    Resource,
    SERIALIZE_TO_IPC_FN,
    addPluginListener,
    checkPermissions,
    convertFileSrc,
    invoke,
    isShell,
    requestPermissions,
    transformCallback,
  });
})();
