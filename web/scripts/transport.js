// The bridge's transport: __SHELL_INTERNALS__.postMessage sends one message
// to the shell, over the private "ipc" scheme while that works and over the
// web view's message handler after it has failed once.
//
// The invoke key exists only as a constant of this closure. Nothing that
// carries it is reachable from page scripts: it goes into request headers
// through a prototype-less record handed straight to the fetch taken at
// document start, and into the posted text by plain string concatenation of
// text already written, so a page that patches JSON, Headers, fetch, String
// or Object.prototype sees requests without it. Once the key is in play no
// page-reachable member is looked up: every function used from there on was
// taken before any page script ran. The exposed function's source names the
// constant, not its value.
(function () {
  const invokeKey = __TEMPLATE_invoke_key__;
  const channelFetchCommand = __TEMPLATE_channel_fetch_command__;
  const serializePayload = __TEMPLATE_serialize_payload__;

  const stringify = JSON.stringify;
  const apply = Reflect.apply;
  const nativeFetch = window.fetch;
  const NativeHeaders = Headers;
  const encodeComponent = encodeURIComponent;
  const warn = console.warn;
  const sliceText = String.prototype.slice;
  const invokeKeyJson = stringify(invokeKey);
  // Defined before this script runs, frozen and not configurable; taken now
  // all the same, as a later lookup of window.ipc would be the page's to
  // answer.
  const shellIpc = window.ipc;
  const postToShell = shellIpc && shellIpc.postMessage;

  // Once a call has failed on the scheme, every later call of this page
  // posts messages instead; a new page load starts afresh.
  let customProtocolIpcBlocked = false;

  function sendByMessagePosting(message) {
    // Prototype-less records: JSON.stringify looks for toJSON and the
    // replacer for __SHELL_TO_IPC_KEY__ on every object they are handed, and
    // the page may have defined either on Object.prototype. What the page
    // passed (the payload, its own options) is read as it always is.
    const body = serializePayload({
      __proto__: null,
      cmd: message.cmd,
      callback: message.callback,
      error: message.error,
      options: { __proto__: null, ...message.options, customProtocolIpcBlocked },
      payload: message.payload,
    }).data;
    // Only an object's text goes after the key. Anything else means the page
    // has reached into the serialiser through a hook of its own (a
    // Symbol.hasInstance on Uint8Array, say), and the call is not sent.
    if (typeof postToShell !== "function" || typeof body !== "string" || body[0] !== "{") return;
    const rest = body.length > 2 ? "," + apply(sliceText, body, [1]) : "}";
    apply(postToShell, shellIpc, ['{"__SHELL_INVOKE_KEY__":' + invokeKeyJson + rest]);
  }

  // The transport's failure: from now on this page posts messages, and the
  // failed call goes that way too.
  function fallBack(message, error) {
    apply(warn, console, [
      "The ipc scheme transport failed; this page sends its calls through the message-posting interface from now on.",
      error,
    ]);
    customProtocolIpcBlocked = true;
    sendByMessagePosting(message);
  }

  // Runs the answer's callback with its body. Nothing is returned up the
  // chain: every promise step between the answer and the page's callback is
  // felt in each round trip.
  function readReply(response, message, fail) {
    const replyHeaders = response.headers;
    const id = replyHeaders.get("Shell-Response") === "ok" ? message.callback : message.error;
    const contentType = replyHeaders.get("Content-Type");
    const type = contentType === "application/json" ? contentType : (contentType || "").split(",")[0].trim();
    const body =
      type === "application/json" ? response.json() : type === "text/plain" ? response.text() : response.arrayBuffer();
    body.then((value) => window.__SHELL_INTERNALS__.runCallback(id, value), fail);
  }

  function sendByScheme(message) {
    const { contentType, data } = serializePayload(message.payload);
    const options = message.options;
    // A literal, not Object.create: a page may have replaced that by now and
    // would be handed the record the key goes into.
    const headers = { __proto__: null };
    if (options && options.headers) {
      new NativeHeaders(options.headers).forEach((value, name) => {
        headers[name] = value;
      });
    }
    // Headers.forEach yields lower-case names; using the same case here
    // replaces a page's own value instead of joining it to ours. Ids become
    // text by concatenation, not through the page's String.
    headers["content-type"] = contentType;
    headers["shell-callback"] = "" + message.callback;
    headers["shell-error"] = "" + message.error;
    // The URL convertFileSrc(cmd, "ipc") gives, built here: that member is
    // writable, and a replacement must not be able to send the key elsewhere.
    const url = "ipc://localhost/" + encodeComponent(message.cmd);
    const fail = (error) => fallBack(message, error);
    const init = { __proto__: null, method: "POST", body: data, headers };
    // Last, once nothing of the page's is left to read before the request.
    headers["shell-invoke-key"] = invokeKey;
    let answer;
    try {
      answer = apply(nativeFetch, window, [url, init]);
    } catch (error) {
      fail(error);
      return;
    }
    answer.then((response) => {
      try {
        readReply(response, message, fail);
      } catch (error) {
        fail(error);
      }
    }, fail);
  }

  function postMessage(message) {
    if (customProtocolIpcBlocked) {
      sendByMessagePosting(message);
    } else {
      sendByScheme(message);
    }
  }

  Object.defineProperty(window.__SHELL_INTERNALS__, "postMessage", { value: postMessage });
})();
