// Not a namespace of its own: calls that hand the shell a channel. A call
// that fails leaves the shell holding nothing, so the page lets go of the
// channel's callback too instead of keeping it for good.
const channelCalls = (() => {
  async function invokeWithChannel(channel, cmd, args) {
    try {
      return await core.invoke(cmd, args);
    } catch (error) {
      if (channel) globalThis.__SHELL_INTERNALS__.unregisterCallback(channel.id);
      throw error;
    }
  }
  return Object.freeze({ invokeWithChannel });
})();
