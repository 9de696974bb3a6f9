// Turns a payload into what travels to the shell. Raw bytes go as they are;
// everything else becomes JSON, with the shapes JSON.stringify would lose
// (Map, byte arrays, channels) written out explicitly.
(function () {
  // Taken now, before any page script can replace them.
  const stringify = JSON.stringify;
  const isArray = Array.isArray;
  const isView = ArrayBuffer.isView;
  const NativeArrayBuffer = ArrayBuffer;
  const NativeUint8Array = Uint8Array;
  const NativeMap = Map;
  const fromEntries = Object.fromEntries;
  const arrayFrom = Array.from;
  const apply = Reflect.apply;

  function replacer(key, value) {
    // Only objects are inspected, so a primitive never reaches a lookup that
    // a page could have hooked on String.prototype and the like.
    if (value === null || typeof value !== "object") return value;
    if (value instanceof NativeMap) return fromEntries(value.entries());
    if (value instanceof NativeUint8Array) return arrayFrom(value);
    if (value instanceof NativeArrayBuffer) return arrayFrom(new NativeUint8Array(value));
    const toIpc = value["__SHELL_TO_IPC_KEY__"];
    if (typeof toIpc === "function") return apply(toIpc, value, []);
    return value;
  }

  return function serializePayload(payload) {
    if (payload instanceof NativeArrayBuffer || isView(payload)) {
      return { contentType: "application/octet-stream", data: payload };
    }
    if (isArray(payload)) {
      // A request body cannot be an Array (fetch would send "1,2,3"), so its
      // byte values travel as the bytes they stand for.
      return { contentType: "application/octet-stream", data: new NativeUint8Array(payload) };
    }
    return { contentType: "application/json", data: stringify(payload, replacer) };
  };
})()
