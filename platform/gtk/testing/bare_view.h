#pragma once
// What the tests that drive a bare WebKitGTK view (no shell) need of it:
// turning the main loop until something has happened, and reading a
// script's completion value.
#include <webkit2/webkit2.h>

#include <chrono>
#include <expected>
#include <functional>
#include <optional>
#include <string>

namespace nuvri::platform::gtk::testing {

inline constexpr auto kBareViewTimeout = std::chrono::seconds(20);

// Turns the default main context until `done`, or until the timeout.
inline bool turn_until(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kBareViewTimeout;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    g_main_context_iteration(nullptr, TRUE);
  }
  return true;
}

// The completion value of `script` as the engine's own JSON ("undefined"
// for undefined), or the error's message.
inline std::expected<std::string, std::string> evaluate_json(WebKitWebView* view, const std::string& script) {
  std::optional<std::expected<std::string, std::string>> result;
  webkit_web_view_evaluate_javascript(
      view, script.c_str(), -1, nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* async, gpointer out) {
        GError* error = nullptr;
        JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(source), async, &error);
        auto& answer = *static_cast<std::optional<std::expected<std::string, std::string>>*>(out);
        if (!value) {
          answer = std::unexpected(std::string(error->message));
          g_error_free(error);
          return;
        }
        char* json = jsc_value_is_undefined(value) ? g_strdup("undefined") : jsc_value_to_json(value, 0);
        answer = std::string(json ? json : "undefined");
        g_free(json);
        g_object_unref(value);
      },
      &result);
  if (!turn_until([&] { return result.has_value(); })) return std::unexpected(std::string("no answer"));
  return *result;
}

}  // namespace nuvri::platform::gtk::testing
