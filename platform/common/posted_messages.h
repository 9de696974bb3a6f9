#pragma once
// What reaches an engine's script message handler named "ipc", and who sent
// it, for engines that report the sending frame with each message but have
// no way to hand the page a value of the shell's own making.
//
// The backend's document-start script (document_identity.js) gives each
// main-frame document a random id, defines window.ipc and
// window.__SHELL_DOCUMENT__ from it before any page script runs, and posts
// two kinds of text to the handler:
//   "d<id>"        this document is now the page (at document start, and
//                  again when it comes back from the page cache);
//   "m<id>:<text>" the page called window.ipc.postMessage(text).
// and, where the engine cannot wait for a promise itself, the shell's own
// asynchronous calls report with
//   "r<call>:<result>" the call numbered <call> has settled, with a result
//                  text of page_evaluation.h.
//
// Any script of the page can post to the handler directly and write any id
// it likes, so the id only routes replies; what a call is judged by is the
// URL, and that comes from the engine's report of the sending frame, never
// from the text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "web/bridge/page_document.h"

namespace nuvri::platform {

// The sending frame, as the engine reports it with the message.
struct SendingFrame {
  bool main_frame = false;
  // The URL of the frame's document.
  std::string url;
  // The frame's security origin; an empty protocol is an opaque origin.
  std::string origin_protocol;
  std::string origin_host;
  // 0 for the protocol's default port.
  int origin_port = 0;
};

struct DocumentAnnounced {
  PageDocument document;
  friend bool operator==(const DocumentAnnounced&, const DocumentAnnounced&) = default;
};

struct MessagePosted {
  PageDocument sender;
  std::string text;
  friend bool operator==(const MessagePosted&, const MessagePosted&) = default;
};

struct CallSettled {
  std::uint64_t call = 0;
  std::string result;
  friend bool operator==(const CallSettled&, const CallSettled&) = default;
};

using ScriptMessage = std::variant<std::monostate, DocumentAnnounced, MessagePosted, CallSettled>;

// The URL a document is judged by: the frame's URL when it lies in the
// frame's security origin, otherwise the origin itself (a document that
// inherited its origin, such as about:blank opened by a page, is that
// page's); empty for an opaque origin, which is judged remote.
std::string sender_url(const SendingFrame& frame);

// Reads one message: `body` is the posted value when it is text. Anything
// not from the main frame, not text or not in the form above is nothing
// (std::monostate) and is dropped: frames inside the page get no window.ipc.
ScriptMessage read_script_message(const SendingFrame& frame, std::optional<std::string_view> body);

}  // namespace nuvri::platform
