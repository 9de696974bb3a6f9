/*
 * Makes fake windows on the desktop's own loop and looks up the live ones by label. Each window's
 * callback shares self_, which the destructor nulls, so a window outliving the desktop does not
 * touch live_.
 */
#include "platform/fake/fake_desktop.h"

#include <algorithm>
#include <utility>

namespace nuvri::platform::fake {

FakeDesktop::~FakeDesktop() { *self_ = nullptr; }

std::expected<std::unique_ptr<Window>, std::string> FakeDesktop::create_window(WindowOptions window,
                                                                               WebViewOptions webview,
                                                                               WindowEventHandler on_event) {
  // The exchange empties refusal_, so one refusal is spent per call, and a refused window is not
  // listed in created_.
  if (refusal_) return std::unexpected(*std::exchange(refusal_, std::nullopt));
  // Copied before the options are moved into the window below.
  created_.push_back(window.label);
  auto made = std::make_unique<FakeWindow>(loop_, std::move(window), std::move(webview), std::move(on_event),
                                           [desktop = self_](FakeWindow* gone) {
                                             if (*desktop) std::erase((*desktop)->live_, gone);
                                           });
  live_.push_back(made.get());
  return made;
}

FakeWindow* FakeDesktop::window(std::string_view label) const {
  // With duplicate labels the oldest live window is found.
  const auto found = std::ranges::find_if(live_, [label](const FakeWindow* each) { return each->label() == label; });
  return found == live_.end() ? nullptr : *found;
}

}  // namespace nuvri::platform::fake
