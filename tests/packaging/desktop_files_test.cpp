// The Linux desktop's files as `cmake --install` puts them in place, against
// the names the running program gives its windows (desktop_entry.h): the
// entry a Wayland compositor finds by the toplevel's app_id and an X11
// desktop by the window's class, the metainfo that launches it and the
// icons the entry names.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/common/desktop_entry.h"
#include "settings/app_settings.h"

namespace nuvri {
namespace {

namespace fs = std::filesystem;

// These tests install the build's "data" component once into a temporary prefix, then only read
// the resulting tree. The expected names are worked out afresh for each test from the application
// settings, so the files are compared with what the settings code yields, not with copies written
// here. The small parsers below turn the installed text into values to compare.
platform::DesktopEntryNames shipped_names() {
  auto settings = make_app_settings("https://app.quillmark.example");
  if (!settings) throw std::runtime_error(settings.error());
  return platform::desktop_entry_names(*settings);
}

std::string read_file(const fs::path& path) {
  // A file that cannot be opened reads as an empty string, with no error, so callers check that it
  // exists first.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The keys of the entry's [Desktop Entry] group.
std::map<std::string, std::string> entry_keys(const std::string& text) {
  std::map<std::string, std::string> keys;
  std::istringstream lines(text);
  std::string line;
  bool in_group = false;
  while (std::getline(lines, line)) {
    if (line.starts_with('[')) {
      // Any other group header switches collection off again, so a later group's own Name or Icon
      // cannot overwrite the entry's.
      in_group = line == "[Desktop Entry]";
    } else if (const auto equals = line.find('='); in_group && equals != std::string::npos) {
      // Split at the first equals sign: "Exec=run --mode=x" gives key "Exec" and value "run
      // --mode=x". A repeated key keeps its last value.
      keys[line.substr(0, equals)] = line.substr(equals + 1);
    }
  }
  return keys;
}

class InstalledDesktopFiles : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new fs::path(fs::temp_directory_path() / ("nuvri-desktop-files-" + std::to_string(getpid())));
    // A tree left under a reused process id would add files to the directories whose contents are
    // counted below.
    fs::remove_all(*prefix_);
    const std::string command = std::string("'") + NUVRI_CMAKE_COMMAND + "' --install '" + NUVRI_BUILD_DIR +
                                "' --component data --prefix '" + prefix_->string() + "' >/dev/null";
    // The result is kept for SetUp to assert, so a failed install fails each test before its body
    // runs.
    installed_ = std::system(command.c_str()) == 0;
  }
  static void TearDownTestSuite() {
    fs::remove_all(*prefix_);
    delete prefix_;
  }
  void SetUp() override { ASSERT_TRUE(installed_) << "cmake --install --component data failed"; }

  static fs::path share() { return *prefix_ / "share"; }

  const platform::DesktopEntryNames names = shipped_names();

 private:
  // Set only between suite set-up and tear-down; share() dereferences it, so it must not be called
  // outside that span.
  static inline fs::path* prefix_ = nullptr;
  static inline bool installed_ = false;
};

TEST_F(InstalledDesktopFiles, TheEntryIsNamedAsTheWindowsNameIt) {
  const fs::path entry = share() / "applications" / names.file_name();
  ASSERT_TRUE(fs::is_regular_file(entry)) << entry;
  // The only entry: a second one would be a second launcher.
  EXPECT_EQ(std::distance(fs::directory_iterator(share() / "applications"), fs::directory_iterator()), 1);
  const auto keys = entry_keys(read_file(entry));
  // at() throws when the key is missing, which fails the test too.
  EXPECT_EQ(keys.at("StartupWMClass"), names.window_class);
  EXPECT_EQ(keys.at("Icon"), names.id);
}

TEST_F(InstalledDesktopFiles, TheMetainfoLaunchesThatEntry) {
  const fs::path metainfo = share() / "metainfo" / (names.id + ".metainfo.xml");
  ASSERT_TRUE(fs::is_regular_file(metainfo)) << metainfo;
  const std::string text = read_file(metainfo);
  EXPECT_NE(text.find("<id>" + names.id + "</id>"), std::string::npos) << text;
  const std::regex launchable(R"re(<launchable type="desktop-id">([^<]*)</launchable>)re");
  std::smatch match;
  // The match holds iterators into text, so text must outlive it.
  ASSERT_TRUE(std::regex_search(text, match, launchable)) << text;
  EXPECT_EQ(match[1].str(), names.file_name());
}

TEST_F(InstalledDesktopFiles, EveryIconCarriesTheEntrysIconName) {
  int sizes = 0;
  for (const auto& size : fs::directory_iterator(share() / "icons" / "hicolor")) {
    SCOPED_TRACE(size.path().filename().string());
    ++sizes;
    std::vector<std::string> files;
    for (const auto& file : fs::directory_iterator(size.path() / "apps")) files.push_back(file.path().filename());
    ASSERT_EQ(files.size(), 1u);
    // "scalable" expects an .svg; a directory such as "48x48" expects a .png.
    const std::string extension = size.path().filename() == "scalable" ? ".svg" : ".png";
    EXPECT_EQ(files.front(), names.id + extension);
  }
  // Without this, an icon tree with no size directories would pass, as the loop would check
  // nothing.
  EXPECT_GT(sizes, 1);
}

}  // namespace
}  // namespace nuvri
