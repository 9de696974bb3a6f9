/*
 * Turns a posted text into a typed message. read_script_message picks the form by the first
 * character and has read_id check the number; for announcements and page messages, sender_url adds
 * a URL worked out from the frame report. A bad number or a missing colon gives the empty variant.
 */
#include "platform/common/posted_messages.h"

#include <charconv>

#include "settings/url.h"

namespace nuvri::platform {
namespace {

std::string serialized_origin(const SendingFrame& frame) {
  // Engines report an IPv6 host without the brackets a URL needs.
  const bool bare_ipv6 = frame.origin_host.find(':') != std::string::npos && frame.origin_host.front() != '[';
  std::string origin = frame.origin_protocol + "://" + (bare_ipv6 ? "[" + frame.origin_host + "]" : frame.origin_host);
  if (frame.origin_port != 0) origin += ":" + std::to_string(frame.origin_port);
  return origin;
}

// A decimal id, 1 to 2^64 - 1, digits only.
std::optional<DocumentId> read_id(std::string_view digits) {
  // Refusing a leading zero leaves one spelling for each id: "7" is read, "07" and "0" are not.
  if (digits.empty() || digits.front() == '0') return std::nullopt;
  DocumentId id = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), id);
  // from_chars stops at the first non-digit without an error, so "12x" is caught only by the end
  // check; a number above 64 bits sets the error.
  if (error != std::errc{} || end != digits.data() + digits.size()) return std::nullopt;
  return id;
}

}  // namespace

std::string sender_url(const SendingFrame& frame) {
  if (frame.origin_protocol.empty() || frame.origin_host.empty()) return {};
  const std::string origin = serialized_origin(frame);
  const auto origin_url = Url::parse(origin + "/");
  if (!origin_url) return {};
  if (const auto url = Url::parse(frame.url); url && url->same_origin(*origin_url)) return frame.url;
  return origin_url->origin() + "/";
}

ScriptMessage read_script_message(const SendingFrame& frame, std::optional<std::string_view> body) {
  if (!frame.main_frame || !body || body->empty()) return {};
  const char kind = body->front();
  const std::string_view rest = body->substr(1);
  if (kind == 'd') {
    const auto id = read_id(rest);
    if (!id) return {};
    return DocumentAnnounced{PageDocument{*id, sender_url(frame)}};
  }
  if (kind == 'm' || kind == 'r') {
    // Splits at the first colon only, so the text may hold more: "m5:a:b" is id 5 with text "a:b".
    const auto colon = rest.find(':');
    if (colon == std::string_view::npos) return {};
    const auto id = read_id(rest.substr(0, colon));
    if (!id) return {};
    if (kind == 'r') return CallSettled{*id, std::string(rest.substr(colon + 1))};
    return MessagePosted{PageDocument{*id, sender_url(frame)}, std::string(rest.substr(colon + 1))};
  }
  return {};
}

}  // namespace nuvri::platform
