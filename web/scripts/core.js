// The callback table, invoke and convertFileSrc. The members are writable so
// that a page's test helpers can replace them; the transport and the internal
// ipc function underneath are not.
const bridgeCallbacks = new Map();

// Ids come from the random source a batch at a time, so that an invoke
// allocates no array of its own for them.
const idBatch = new Uint32Array(64);
let idsLeft = 0;

function drawCallbackId() {
  let id;
  do {
    if (idsLeft === 0) {
      window.crypto.getRandomValues(idBatch);
      idsLeft = idBatch.length;
    }
    id = idBatch[--idsLeft];
  } while (bridgeCallbacks.has(id));
  return id;
}

function unregisterCallback(id) {
  bridgeCallbacks.delete(id);
}

function transformCallback(callback, once = false) {
  const id = drawCallbackId();
  bridgeCallbacks.set(id, (data) => {
    if (once) unregisterCallback(id);
    return callback && callback(data);
  });
  return id;
}

function runCallback(id, data) {
  const callback = bridgeCallbacks.get(id);
  if (callback) {
    callback(data);
  } else {
    console.warn(
      "No callback with id " +
        id +
        " is registered. This can happen when the page was reloaded while an asynchronous command was still running.",
    );
  }
}

// Calls made before the internal ipc function exists wait here, in order.
const queuedMessages = [];
let ipcPollStarted = false;

function sendWhenIpcExists(message) {
  const internals = window.__SHELL_INTERNALS__;
  if (typeof internals.ipc === "function") {
    internals.ipc(message);
    return;
  }
  queuedMessages.push(message);
  if (ipcPollStarted) return;
  ipcPollStarted = true;
  const poll = setInterval(() => {
    if (typeof internals.ipc !== "function") return;
    clearInterval(poll);
    while (queuedMessages.length > 0) {
      const next = queuedMessages.shift();
      try {
        internals.ipc(next);
      } catch (error) {
        console.error(error);
      }
    }
  }, 50);
}

// The two one-shot callbacks of a call, registered straight in the table:
// whichever runs first removes both, so neither needs a wrapper of its own.
function invoke(cmd, payload = {}, options) {
  return new Promise((resolve, reject) => {
    const callback = drawCallbackId();
    bridgeCallbacks.set(callback, (result) => {
      bridgeCallbacks.delete(callback);
      bridgeCallbacks.delete(error);
      resolve(result);
    });
    const error = drawCallbackId();
    bridgeCallbacks.set(error, (reason) => {
      bridgeCallbacks.delete(error);
      bridgeCallbacks.delete(callback);
      reject(reason);
    });
    sendWhenIpcExists({ cmd, callback, error, payload, options });
  });
}

function convertFileSrc(filePath, protocol = "asset") {
  return protocol + "://localhost/" + encodeURIComponent(filePath);
}

for (const [name, value] of [
  ["callbacks", bridgeCallbacks],
  ["transformCallback", transformCallback],
  ["unregisterCallback", unregisterCallback],
  ["runCallback", runCallback],
  ["invoke", invoke],
  ["convertFileSrc", convertFileSrc],
]) {
  Object.defineProperty(window.__SHELL_INTERNALS__, name, { value, writable: true, configurable: true });
}
