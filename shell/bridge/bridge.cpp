#include "shell/bridge/bridge.h"

#include <cstdio>
#include <memory>
#include <optional>

#include "access/access_check.h"
#include "access/command_name.h"
#include "shell/runtime/shell_state.h"
#include "web/bridge/call_document.h"
#include "web/bridge/invoke_key.h"
#include "web/bridge/ipc_message_endpoint.h"
#include "web/bridge/ipc_scheme_endpoint.h"

namespace nuvri {
namespace {

BridgeReply not_found(std::string_view what, std::string_view name) {
  return BridgeReply::error(std::string(what) + " " + std::string(name) + " not found");
}

void report_invalid_key() {
  const std::string line = std::string(kInvalidInvokeKeyLine) + "\n";
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
}

// Whether the shell takes the call at all: one whose invoke key does not
// match is reported on standard error and gets no reply of any kind.
bool takes_call(const ShellState& shell, const BridgeCall& call) {
  if (invoke_key_matches(call.invoke_key, shell.invoke_key())) return true;
  report_invalid_key();
  return false;
}

// Every call the shell takes, whichever transport it came by: the access
// check, then its service or the application's commands.
void dispatch_call(ShellState& shell, std::string_view webview_label, const BridgeCall& call, Reply reply) {
  const auto read_window_label = [webview_label] {
    return std::string(WindowRegistry::window_label_of(webview_label));
  };
  auto rules = check_access(shell.authority(), call.command, call.origin, shell.locality(), webview_label,
                            read_window_label);
  if (!rules) {
    reply(BridgeReply::error(rules.error()));
    return;
  }

  if (const auto service_command = split_service_command(call.command)) {
    const bool found = shell.with_service(service_command->service, [&](Service* service) {
      if (!service) return false;
      const ServiceCall service_call{service_command->command, call, *rules, webview_label, shell};
      if (!service->handle(service_call, reply)) reply(not_found("Command", service_command->command));
      return true;
    });
    if (!found) reply(not_found("plugin", service_command->service));
    return;
  }

  const auto& commands = shell.command_handler();
  if (!commands || !commands(call, reply)) reply(not_found("Command", call.command));
}

}  // namespace

platform::SchemeHandler ipc_scheme_handler(ShellState& shell) {
  // What the handler keeps between one request of its web view and the next.
  struct SchemeState {
    IpcSchemeReader reader;
    CallDocument documents;
  };
  return [&shell, state = std::make_shared<SchemeState>()](std::string_view webview_label,
                                                            const platform::PageDocument& current_document,
                                                            HttpRequest request, platform::Responder respond) {
    if (!shell.windows().find_webview(webview_label)) {
      respond(ipc_webview_gone_response());
      return;
    }
    auto call = state->reader.read(std::move(request));
    if (!call) {
      respond(std::move(call.error()));
      return;
    }
    call->document = state->documents.of(current_document, call->origin);
    if (!takes_call(shell, *call)) return;
    Reply::Sink answer = [&shell, respond = std::move(respond)](BridgeReply reply) {
      // An answer given on the main thread goes out at once (see the
      // platform's responder); what the command pushed to the page before
      // answering goes out ahead of it.
      if (shell.loop().on_main_thread()) shell.script_queue().flush();
      respond(ipc_scheme_reply_response(std::move(reply)));
    };
    // The page may send this call again by message posting if its fetch
    // fails, even after the call has run here.
    dispatch_call(shell, webview_label, *call,
                  Reply(shell.dispatched_calls().track(webview_label, *call, std::move(answer))));
  };
}

platform::MessageHandler ipc_message_handler(ShellState& shell) {
  return [&shell, reader = std::make_shared<IpcMessageReader>()](std::string_view webview_label,
                                                                  platform::PageDocument sender, std::string message) {
    auto call = reader->read(message, sender);
    const std::string label{webview_label};
    if (!call) {
      if (platform::WebView* webview = shell.windows().find_webview(label)) {
        webview->evaluate_in(sender, call.error().script);
      }
      return;
    }
    if (!takes_call(shell, *call)) return;
    const std::uint32_t callback = call->callback_id;
    const std::uint32_t error = call->error_id;
    Reply reply([&shell, label, sender = std::move(sender), callback, error](BridgeReply answer) {
      // Evaluated on the main thread, whichever thread answered: at once when
      // that is where the answer came from.
      auto deliver = [&shell, label, sender, id = answer.is_ok() ? callback : error,
                      value = ipc_message_reply_json(answer)] {
        // Events and channel messages the command pushed before answering
        // reach the page before its reply does.
        shell.script_queue().flush();
        // Only into the document that asked: a reply never reaches the page
        // that replaced it.
        if (platform::WebView* webview = shell.windows().find_webview(label)) webview->run_callback_in(sender, id, value);
      };
      if (shell.loop().on_main_thread()) {
        deliver();
      } else {
        shell.loop().post(std::move(deliver));
      }
    });
    // A call that already ran over the scheme gets that run's outcome.
    if (shell.dispatched_calls().answer_repeat(label, *call, reply)) return;
    dispatch_call(shell, label, *call, std::move(reply));
  };
}

}  // namespace nuvri
