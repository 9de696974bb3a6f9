#include "shell/services/event_service.h"

#include <memory>
#include <string>

#include "shell/events/event_emitter.h"
#include "shell/runtime/shell_state.h"
#include "shell/services/service_args.h"
#include "shell/services/service_commands.h"
#include "web/events/event_scripts.h"
#include "web/scripts/page_scripts.h"

namespace nuvri {
namespace {

std::expected<EventTarget, std::string> target_arg(const ServiceCall& call) {
  auto value = arg<nlohmann::json>(call, "target");
  if (!value) return std::unexpected(std::move(value.error()));
  auto target = EventTarget::from_json(*value);
  // from_json explains only what is wrong with the value, so the command and key are added here.
  // An error from arg is passed on as it came.
  if (!target) return std::unexpected(invalid_args_error(call.command, "target", target.error()));
  return target;
}

// An absent payload (the page passed undefined) is null.
std::expected<nlohmann::json, std::string> payload_arg(const ServiceCall& call) {
  auto payload = optional_arg<nlohmann::json>(call, "payload");
  if (!payload) return std::unexpected(std::move(payload.error()));
  return payload->value_or(nullptr);
}

void listen(const ServiceCall& call, Reply& reply) {
  auto event = arg<std::string>(call, "event");
  if (!event) return reply(BridgeReply::error(event.error()));
  auto target = target_arg(call);
  if (!target) return reply(BridgeReply::error(target.error()));
  auto handler = arg<std::uint32_t>(call, "handler");
  if (!handler) return reply(BridgeReply::error(handler.error()));
  platform::WebView* webview = call.shell.windows().find_webview(call.webview_label);
  if (!webview) return reply(BridgeReply::error("failed to acquire webview reference"));

  ShellState& shell = call.shell;
  const std::string label(call.webview_label);
  const PageDocument& document = call.bridge_call.document;
  const EventId id = shell.events().add(label, document, *event, *target);
  // The call resolves once the page holds the record, so an event emitted
  // right after it finds its listener.
  webview->evaluate_in(
      document, listener_registration_script(*event, id, dump_json(target->to_json()), *handler),
      [&shell, label, event = *event, id, reply = std::make_shared<Reply>(std::move(reply))](
          platform::EvaluationResult done) {
        if (!done) {
          shell.events().remove(label, event, id);
          (*reply)(BridgeReply::error("the listener could not be registered in the page: " + done.error()));
          return;
        }
        (*reply)(BridgeReply::ok(id));
      });
}

void unlisten(const ServiceCall& call, Reply& reply) {
  auto event = arg<std::string>(call, "event");
  if (!event) return reply(BridgeReply::error(event.error()));
  auto id = arg<EventId>(call, "eventId");
  if (!id) return reply(BridgeReply::error(id.error()));
  // Only the page's own listeners: another page's ids are not its to remove.
  if (call.shell.events().remove(call.webview_label, *event, *id)) {
    if (platform::WebView* webview = call.shell.windows().find_webview(call.webview_label)) {
      webview->evaluate_in(call.bridge_call.document, listener_removal_script(*event, *id));
    }
  }
  reply(BridgeReply::ok(nullptr));
}

void emit(const ServiceCall& call, Reply& reply) {
  std::optional<EventTarget> target;
  // Plain emit leaves target empty, and emit_event gets that empty optional. For emit_to a missing
  // or malformed target is an error, so it cannot turn into an untargeted event.
  if (call.command == "emit_to") {
    auto parsed = target_arg(call);
    if (!parsed) return reply(BridgeReply::error(parsed.error()));
    target = std::move(*parsed);
  }
  auto event = arg<std::string>(call, "event");
  if (!event) return reply(BridgeReply::error(event.error()));
  auto payload = payload_arg(call);
  if (!payload) return reply(BridgeReply::error(payload.error()));
  emit_event(call.shell, *event, *payload, target);
  reply(BridgeReply::ok(nullptr));
}

constexpr NamedCommand<CommandHandler> kCommands[] = {
    {"listen", listen},
    {"unlisten", unlisten},
    {"emit", emit},
    {"emit_to", emit},
};

class EventService final : public Service {
 public:
  std::string_view name() const override { return "event"; }
  std::optional<std::string> page_script() const override { return std::string(event_internals_script()); }
  bool handle(const ServiceCall& call, Reply& reply) override { return run_command(kCommands, call, reply); }
};

}  // namespace

std::unique_ptr<Service> make_event_service() { return std::make_unique<EventService>(); }

}  // namespace nuvri
