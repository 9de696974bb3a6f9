// Runs at document start in the main frame, before any script of the page,
// on engines that hand posted messages to a named script message handler
// (window.webkit.messageHandlers.ipc) together with the sending frame.
//
// It gives the document a random id and defines, fixed for the document's
// life, window.__SHELL_DOCUMENT__ (the id, a string) and a frozen window.ipc
// whose postMessage sends "m" + id + ":" + text. It announces the document
// with "d" + id now, and again when the document comes back from the page
// cache (where no document-start script runs again).
//
// Everything the page could replace later (Function.prototype.bind, the
// handler's postMessage, String, Object.defineProperty, addEventListener) is
// read here, before the page can touch it; what runs at a call touches only
// values captured here and primitive strings, so no page function sits
// between a call and the handler.
(function () {
  'use strict';
  var handlers = window.webkit && window.webkit.messageHandlers;
  var handler = handlers && handlers.ipc;
  if (!handler) return;
  var send = handler.postMessage.bind(handler);

  // 53 random bits, so the id is exact as a number and as text.
  var words = new Uint32Array(2);
  var id = 0;
  while (id === 0) {
    window.crypto.getRandomValues(words);
    id = (words[0] & 0x1fffff) * 4294967296 + words[1];
  }
  var documentId = String(id);

  var ipc = Object.freeze({
    postMessage: function (text) {
      if (typeof text === 'string') send('m' + documentId + ':' + text);
    },
  });
  Object.defineProperty(window, 'ipc', { value: ipc, writable: false, enumerable: false, configurable: false });
  Object.defineProperty(window, '__SHELL_DOCUMENT__', {
    value: documentId,
    writable: false,
    enumerable: false,
    configurable: false,
  });

  send('d' + documentId);
  window.addEventListener('pageshow', function (event) {
    if (event.persisted) send('d' + documentId);
  });
})();
