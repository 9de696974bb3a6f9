/*
 * Fixed answers to the requests an engine passes on from a page. Each decision depends only on its
 * arguments, so the same request gets the same answer every time; asking_origin alone reads a live
 * object, the web view's current document.
 */
#include "platform/common/request_policies.h"

#include "platform/platform.h"
#include "settings/url.h"
#include "web/bridge/http_message.h"

namespace nuvri::platform {

PolicyAnswer decide_navigation(const NavigationRequest& request) {
  // The button counts only together with link_click: a modified navigation that is no link click
  // goes ahead.
  const bool asks_for_new_window = request.link_click && (request.modified || request.mouse_button == 2);
  return asks_for_new_window ? PolicyAnswer::ignore : PolicyAnswer::use;
}

PolicyAnswer decide_new_window() { return PolicyAnswer::ignore; }

PolicyAnswer decide_download() { return PolicyAnswer::ignore; }

PolicyAnswer decide_print() { return PolicyAnswer::ignore; }

PolicyAnswer decide_element_full_screen() { return PolicyAnswer::ignore; }

PolicyAnswer decide_response(const ResponseRequest& response) {
  // Without a disposition only displayable decides; "Attachment" in any case is refused even for a
  // displayable type.
  const bool attachment = response.disposition && equals_ignoring_ascii_case(*response.disposition, "attachment");
  return response.displayable && !attachment ? PolicyAnswer::use : PolicyAnswer::ignore;
}

ScriptDialogAnswer answer_script_dialog(ScriptDialogKind kind) {
  switch (kind) {
    case ScriptDialogKind::before_unload:
      return {.confirmed = true};
    case ScriptDialogKind::confirm:
      return {.confirmed = false};
    case ScriptDialogKind::alert:
    case ScriptDialogKind::prompt:
      break;
  }
  // For alert and prompt confirmed stays unset, which differs from false.
  return {};
}

CaptureAnswer decide_media_capture(const CaptureRequest& request) {
  // Display wins: a request for screen and camera together is left to the engine.
  if (request.display || (!request.camera && !request.microphone)) return CaptureAnswer::engine_default;
  return CaptureAnswer::ask_user;
}

std::string origin_of(std::string_view page_url) {
  const auto url = Url::parse(page_url);
  if (!url || !url->has_host() || url->host().empty()) return "This page";
  return url->origin();
}

std::string asking_origin(const WebView& webview) { return origin_of(webview.document().url); }

}  // namespace nuvri::platform
