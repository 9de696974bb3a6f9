#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/fake/fake_event_loop.h"
#include "platform/fake/fake_window.h"
#include "platform/platform.h"

namespace nuvri::platform::fake {

// A desktop with no windowing system, for running the shell in unit tests:
// it makes fake windows and keeps track of the live ones by label.
class FakeDesktop final : public Desktop {
 public:
  FakeDesktop() = default;
  ~FakeDesktop() override;
  FakeDesktop(const FakeDesktop&) = delete;
  FakeDesktop& operator=(const FakeDesktop&) = delete;

  FakeEventLoop& event_loop() override { return loop_; }
  std::expected<std::unique_ptr<Window>, std::string> create_window(WindowOptions window, WebViewOptions webview,
                                                                    WindowEventHandler on_event) override;
  // No monitor is known, and the pointer rests at the origin.
  std::vector<Monitor> monitors() const override { return {}; }
  std::optional<Monitor> primary_monitor() const override { return std::nullopt; }
  PhysicalPosition cursor_position() const override { return {}; }

  // The live window with this label; null when there is none.
  FakeWindow* window(std::string_view label) const;
  // Labels of every window made, in order, gone ones included.
  const std::vector<std::string>& created() const { return created_; }
  // The next window the shell asks for is refused with this text.
  void refuse_next_window(std::string error) { refusal_ = std::move(error); }

 private:
  FakeEventLoop loop_;
  std::vector<FakeWindow*> live_;
  std::vector<std::string> created_;
  std::optional<std::string> refusal_;
  // Lets windows that outlive the desktop find out.
  std::shared_ptr<FakeDesktop*> self_ = std::make_shared<FakeDesktop*>(this);
};

}  // namespace nuvri::platform::fake
