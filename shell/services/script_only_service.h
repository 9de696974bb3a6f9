#pragma once
// A service that so far only carries a page script (or nothing): it knows no
// command, so every call to it is answered "not found".
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "shell/bridge/service.h"

namespace nuvri {

class ScriptOnlyService final : public Service {
 public:
  ScriptOnlyService(std::string_view name, std::optional<std::string_view> script) : name_(name), script_(script) {}
  std::string_view name() const override { return name_; }
  std::optional<std::string> page_script() const override {
    if (!script_) return std::nullopt;
    return std::string(*script_);
  }
  bool handle(const ServiceCall&, Reply&) override { return false; }

 private:
  std::string_view name_;
  std::optional<std::string_view> script_;
};

}  // namespace nuvri
