// Revealing files from a local page: one file-manager request with every
// item, nothing at all when a path does not resolve, and the folder opened
// when no file manager answers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/e2e/opener_environment.h"
#include "tests/e2e/opener_page.h"
#include "tests/e2e/shell_harness.h"

namespace nuvri::testing {
namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Each case gets a folder with two files and empty records, then calls revealItemInDir in the page
// and compares how the promise settled with the file-manager calls and program launches the
// environment recorded. The environment is one object shared between cases, so leftovers have to
// be cleared before a case starts.
class OpenerReveal : public ::testing::Test {
 protected:
  void SetUp() override {
    env.clear_launches();
    env.clear_file_manager_calls();
    dir = env.root() / "reveal dir";
    fs::create_directories(dir);
    // The temporary streams close at the end of each statement, so the text is on disk before
    // anything is revealed. The second name has a space and a '#', which a URI must carry as %20
    // and %23.
    std::ofstream(dir / "first.txt") << "1";
    std::ofstream(dir / "second #2.txt") << "2";
  }
  void TearDown() override { fs::remove_all(dir); }

  // A dumped JSON array is also a valid script literal, so quotes or backslashes in a path arrive
  // escaped.
  static std::string reveal_call(const std::vector<fs::path>& paths) {
    Json list = Json::array();
    for (const fs::path& path : paths) list.push_back(path.string());
    return "__SHELL_PLUGIN_OPENER__.revealItemInDir(" + list.dump() + ")";
  }

  OpenerEnvironment& env = OpenerEnvironment::get();
  fs::path dir;
};

TEST_F(OpenerReveal, ShowsEveryItemInOneRequestAndNothingWhenAPathIsMissing) {
  ShellHarness harness("shell://localhost/", with_opener());
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
  const std::string url_dir = "file://" + fs::canonical(dir).parent_path().string() + "/reveal%20dir";

  // The second path goes through a ".." and still names the file.
  EXPECT_EQ(settle(harness, reveal_call({dir / "first.txt", dir / ".." / "reveal dir" / "second #2.txt"})),
            resolved(nullptr));
  const auto calls = env.file_manager_calls();
  ASSERT_EQ(calls.size(), 1U);
  EXPECT_EQ(calls[0], (Json{{"method", "ShowItems"},
                            {"uris", {url_dir + "/first.txt", url_dir + "/second%20%232.txt"}},
                            {"startup_id", ""}}));

  // Without this the successful reveal above would still be on record and the emptiness checks
  // would fail.
  env.clear_file_manager_calls();
  EXPECT_EQ(settle(harness, reveal_call({dir / "first.txt", dir / "missing.txt"})),
            rejected("No such file or directory (os error 2)"));
  // A request that must not come cannot be waited for, so a late one gets 300 ms to show up.
  harness.pump_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(env.file_manager_calls().empty());
  EXPECT_TRUE(env.launches().empty());
}

TEST_F(OpenerReveal, WithoutAFileManagerTheFirstItemsFolderOpens) {
  ShellHarness harness("shell://localhost/", with_opener());
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
  env.stop_file_manager();
  const auto answer = settle(harness, reveal_call({dir / "second #2.txt", dir / "first.txt"}));
  // Restarted before the first assertion, since a failed ASSERT returns at once and would leave
  // later cases without a file manager.
  env.start_file_manager();
  EXPECT_EQ(answer, resolved(nullptr));
  const auto launches = env.wait_for_launches(1);
  ASSERT_EQ(launches.size(), 1U);
  EXPECT_EQ(launches[0].program, "xdg-open");
  EXPECT_EQ(launches[0].args, std::vector<std::string>{fs::canonical(dir).string()});
  EXPECT_TRUE(env.file_manager_calls().empty());
}

}  // namespace
}  // namespace nuvri::testing
