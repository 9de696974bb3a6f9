#include "platform/common/desktop_entry.h"
#include "settings/app_settings.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace nuvri::platform {
namespace {

AppSettings shipped_settings() {
  auto settings = make_app_settings("https://app.quillmark.example");
  if (!settings) throw std::runtime_error(settings.error());
  return *settings;
}

TEST(DesktopEntryNames, TheShippedWindowsNameTheEntryByItsIdentifierAndTheProductName) {
  const DesktopEntryNames names = desktop_entry_names(shipped_settings());
  EXPECT_EQ(names.id, "zuz.edaderozoruruv.edezoza");
  EXPECT_EQ(names.app_id(), "zuz.edaderozoruruv.edezoza");
  EXPECT_EQ(names.file_name(), "zuz.edaderozoruruv.edezoza.desktop");
  // The product name's space stays: StartupWMClass is compared as it stands.
  EXPECT_EQ(names.window_class, "Quillmark Nuvri");
}

TEST(DesktopEntryNames, FollowTheSettingsAndFallBackToTheIdentifierForTheClass) {
  struct Case {
    const char* name;
    const char* identifier;
    std::optional<std::string> product_name;
    DesktopEntryNames expected;
  };
  const Case cases[] = {
      {"another product", "org.example.Editor", "Example Editor", {"org.example.Editor", "Example Editor"}},
      {"no product name", "org.example.Editor", std::nullopt, {"org.example.Editor", "org.example.Editor"}},
      {"an empty product name", "org.example.Editor", "", {"org.example.Editor", "org.example.Editor"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AppSettings settings = shipped_settings();
    settings.identifier = c.identifier;
    settings.productName = c.product_name;
    EXPECT_EQ(desktop_entry_names(settings), c.expected);
  }
}

}  // namespace
}  // namespace nuvri::platform
