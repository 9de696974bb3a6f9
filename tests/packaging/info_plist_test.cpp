// The bundle's property list as a reader of the bundle sees it: parsed by
// python3's plistlib, which refuses anything that is not a well-formed XML
// property list, and compared key for key with the settings it was made from.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "packaging/macos/info_plist.h"
#include "settings/app_settings.h"

namespace nuvri {
namespace {

using nlohmann::json;

// The names shipped_keys spells out again as literals, so a change here needs one there. Tests
// that vary a field work on a copy.
const BundleFiles bundle_files{.executable = "quillmark-windows", .icon = "icon.icns"};

// Throws instead of asserting, since gtest's fatal assertions need a function returning void; the
// exception fails the calling test. Each call gives a fresh value that a case may change freely.
AppSettings shipped_settings() {
  auto settings = make_app_settings("https://app.quillmark.example");
  if (!settings) throw std::runtime_error(settings.error());
  return *settings;
}

// The parser's reading of the text; null, with a failure, when it refuses it.
json parsed(const std::string& plist) {
  // The process id keeps test processes running side by side apart, the counter the calls within
  // one process.
  static int count = 0;
  const auto path = std::filesystem::temp_directory_path() /
                    ("nuvri-info-plist-" + std::to_string(getpid()) + "-" + std::to_string(++count) + ".plist");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the parser opens it.
  std::ofstream(path, std::ios::binary) << plist;
  // popen hands the command to a shell; the quotes keep a path with spaces one argument.
  const std::string command = std::string("'") + NUVRI_PYTHON + "' '" + NUVRI_PLIST_TO_JSON + "' '" + path.string() + "'";
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return nullptr;
  }
  char buffer[4096];
  // Reads until fread returns 0, so the output is drained before pclose waits; a child blocked on
  // a full pipe would never exit.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  // The file is removed before the status is looked at, so a refused list leaves none behind
  // either.
  const int status = pclose(pipe);
  std::filesystem::remove(path);
  if (status != 0) {
    ADD_FAILURE() << "plistlib refused the property list:\n" << plist;
    return nullptr;
  }
  // Output that is not JSON throws here, which fails the test as well.
  return json::parse(out);
}

// What the bundle's reader must find for the shipped settings: every key the
// system needs to start the program and show its icon, nothing more.
json shipped_keys(const AppSettings& settings) {
  // Both optionals are dereferenced, so the settings must still have a name and a version. The
  // version is expected unshortened, which fits only a plain one such as 0.1.0, and the two usage
  // texts hold the product name as a literal.
  return {
      {"CFBundleInfoDictionaryVersion", "6.0"},
      {"CFBundlePackageType", "APPL"},
      {"CFBundleExecutable", "quillmark-windows"},
      {"CFBundleIdentifier", settings.identifier},
      {"CFBundleName", *settings.productName},
      {"CFBundleShortVersionString", *settings.versionText},
      {"CFBundleVersion", *settings.versionText},
      {"CFBundleIconFile", "icon.icns"},
      {"LSMinimumSystemVersion", settings.bundle.macosPackaging.minimumSystemVersion},
      {"NSHighResolutionCapable", true},
      {"NSCameraUsageDescription", "Pages shown in Quillmark Nuvri use the camera only when you allow it."},
      {"NSMicrophoneUsageDescription", "Pages shown in Quillmark Nuvri use the microphone only when you allow it."},
  };
}

TEST(InfoPlist, ShippedSettingsGiveTheBundleKeysWithTheSettingsValues) {
  const auto settings = shipped_settings();
  const auto plist = make_info_plist(settings, bundle_files);
  ASSERT_TRUE(plist) << plist.error();
  const json keys = parsed(*plist);
  EXPECT_EQ(keys, shipped_keys(settings));
  // As the settings hold them today; no category is set, so none is listed.
  EXPECT_EQ(keys.value("CFBundleIdentifier", ""), "zuz.edaderozoruruv.edezoza");
  // The comparison above takes its expected values from the same settings and would follow a
  // change in them; these literals do not.
  EXPECT_EQ(keys.value("CFBundleName", ""), "Quillmark Nuvri");
  EXPECT_EQ(keys.value("CFBundleShortVersionString", ""), "0.1.0");
  EXPECT_EQ(keys.value("LSMinimumSystemVersion", ""), "10.13");
  EXPECT_FALSE(keys.contains("LSApplicationCategoryType"));
}

TEST(InfoPlist, OtherSettingsChangeOnlyTheirOwnKeys) {
  struct Case {
    const char* what;
    std::function<void(AppSettings&)> change;
    json changed_keys;  // merged into the shipped keys
  };
  // A new product name reaches three keys, as both usage texts quote it.
  const Case cases[] = {
      {"a category is listed once the settings set one",
       [](AppSettings& s) { s.bundle.category = "public.app-category.productivity"; },
       {{"LSApplicationCategoryType", "public.app-category.productivity"}}},
      {"markup characters in a text stay text",
       [](AppSettings& s) { s.productName = "Nuvri & <Co> ]]>"; },
       {{"CFBundleName", "Nuvri & <Co> ]]>"},
        {"NSCameraUsageDescription", "Pages shown in Nuvri & <Co> ]]> use the camera only when you allow it."},
        {"NSMicrophoneUsageDescription", "Pages shown in Nuvri & <Co> ]]> use the microphone only when you allow it."}}},
      {"the system's version keys take the three numbers alone",
       [](AppSettings& s) { s.versionText = "12.0.3-rc.1+build.7"; },
       {{"CFBundleShortVersionString", "12.0.3"}, {"CFBundleVersion", "12.0.3"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto settings = shipped_settings();
    // Taken before the change: afterwards shipped_keys would copy the altered values, such as the
    // full 12.0.3-rc.1+build.7, into what is expected.
    json expected = shipped_keys(settings);
    c.change(settings);
    // A merge patch adds or replaces the keys it names and keeps the rest: the category case turns
    // twelve keys into thirteen, the version case replaces two of the twelve.
    expected.merge_patch(c.changed_keys);
    const auto plist = make_info_plist(settings, bundle_files);
    ASSERT_TRUE(plist) << plist.error();
    EXPECT_EQ(parsed(*plist), expected);
  }
}

// The bundle never claims a system older than the one the program was
// compiled for, nor older than the settings ask.
TEST(InfoPlist, NamesTheLaterOfTheSettingsMinimumAndTheSystemBuiltFor) {
  struct Case {
    const char* settings_minimum;
    const char* built_for;
    const char* listed;
  };
  // An empty built_for leaves the settings' minimum as it is. Versions compare number by number,
  // not as text: 10.10 is later than 10.9 because 10 > 9, though it sorts before it as a string.
  // 10.15.4 is later than 10.15, and 12 beats 11.7 and is listed as written, without a padded
  // ".0".
  const Case cases[] = {
      {"10.13", "", "10.13"},      {"10.13", "10.15", "10.15"}, {"11.0", "10.15", "11.0"},
      {"10.9", "10.10", "10.10"},  {"10.15", "10.15.4", "10.15.4"}, {"12", "11.7", "12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.settings_minimum) + " / " + c.built_for);
    auto settings = shipped_settings();
    settings.bundle.macosPackaging.minimumSystemVersion = c.settings_minimum;
    auto files = bundle_files;
    files.built_for_system = c.built_for;
    const auto plist = make_info_plist(settings, files);
    ASSERT_TRUE(plist) << plist.error();
    // The empty default makes a missing key fail the comparison, since no case expects an empty
    // version.
    EXPECT_EQ(parsed(*plist).value("LSMinimumSystemVersion", ""), c.listed);
  }
}

// Every case spoils one thing in an input that the first test shows to be accepted, so the refusal
// comes from that change alone.
TEST(InfoPlist, RefusesWhatWouldMakeABrokenBundle) {
  struct Case {
    const char* what;
    std::function<void(AppSettings&, BundleFiles&)> change;
    // Part of the message is enough; the path and the empty name share theirs.
    const char* error;
  };
  // 0.1 has two numbers where three are needed. The \x01 differs from the & and < of the earlier
  // test: those can be escaped, while XML 1.0 has no way to write this character, not even as a
  // reference.
  const Case cases[] = {
      {"no product name", [](AppSettings& s, BundleFiles&) { s.productName.reset(); }, "no product name"},
      {"no version", [](AppSettings& s, BundleFiles&) { s.versionText.reset(); }, "no version text"},
      {"a version the system cannot read", [](AppSettings& s, BundleFiles&) { s.versionText = "0.1"; },
       "invalid version text `0.1`"},
      {"an icon the settings do not list", [](AppSettings&, BundleFiles& f) { f.icon = "app.icns"; },
       "the icon `app.icns` is not one of the settings' icons"},
      {"an executable path instead of a name",
       [](AppSettings&, BundleFiles& f) { f.executable = "MacOS/quillmark-windows"; }, "is not a file name"},
      {"no executable", [](AppSettings&, BundleFiles& f) { f.executable.clear(); }, "is not a file name"},
      {"a control character XML cannot carry", [](AppSettings& s, BundleFiles&) { s.productName = "Nuvri\x01"; },
       "the value of CFBundleName cannot be written in XML"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto settings = shipped_settings();
    auto files = bundle_files;
    c.change(settings, files);
    const auto plist = make_info_plist(settings, files);
    // Has to stop the test here, as a result that holds a list has no error to read below.
    ASSERT_FALSE(plist);
    EXPECT_NE(plist.error().find(c.error), std::string::npos) << plist.error();
  }
}

}  // namespace
}  // namespace nuvri
