/*
 * Each message becomes a script for the page: a small payload is written into the script itself,
 * while a larger one is parked in the shell's channel data and the script carries only the id to
 * fetch it by. Messages and the end mark draw their index from one counter before the script is
 * queued.
 */
#include "shell/events/page_channel.h"

#include <utility>

#include "shell/runtime/shell_state.h"

namespace nuvri {

Channel::Channel(ShellState& shell, std::string_view webview_label, ChannelId id, PageDocument document)
    : shell_(&shell),
      webview_label_(webview_label),
      document_(std::move(document)),
      id_(id),
      counter_(std::make_shared<std::atomic<std::uint32_t>>(0)) {}

void Channel::send_json_text(std::string json_text) {
  const std::uint32_t index = next_index();
  // The limit is inclusive and counts the payload alone, not the script around it.
  if (json_text.size() <= kMaxInlineJsonBytes) {
    evaluate(channel_json_script(id_, index, json_text));
    return;
  }
  const std::uint32_t data_id = shell_->channel_data().push(webview_label_, ChannelData{std::move(json_text)});
  evaluate(channel_fetch_script(id_, index, data_id), data_id);
}

void Channel::send_bytes(RawBytes bytes) {
  const std::uint32_t index = next_index();
  if (bytes.size() <= kMaxInlineRawBytes) {
    evaluate(channel_bytes_script(id_, index, bytes));
    return;
  }
  const std::uint32_t data_id = shell_->channel_data().push(webview_label_, ChannelData{std::move(bytes)});
  evaluate(channel_fetch_script(id_, index, data_id), data_id);
}

void Channel::end() { evaluate(channel_end_script(id_, next_index())); }

void Channel::evaluate(std::string script, std::optional<std::uint32_t> stored) const {
  std::function<void()> on_dropped;
  // Nobody is left to fetch it.
  if (stored) {
    // Taking the entry and ignoring the result frees it. The label is copied because this Channel
    // may be gone by then.
    on_dropped = [shell = shell_, id = *stored, label = webview_label_] { shell->channel_data().take(id, label); };
  }
  shell_->script_queue().push(webview_label_, document_, script, std::move(on_dropped));
}

}  // namespace nuvri
