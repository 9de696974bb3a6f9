// Targets on their way out: canonical paths for revealing, their file URLs,
// and the text of a launcher that failed.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "web/opener/opener_targets.h"

namespace nuvri {
namespace {

namespace fs = std::filesystem;

// Gives each test a real directory tree with a file and a symbolic link to its directory. The
// process id in the name keeps test processes running at the same time out of each other's tree.
class CanonicalPaths : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("nuvri-opener-" + std::to_string(getpid()));
    fs::create_directories(root_ / "dir");
    // The directory has to exist first, and the temporary stream closes at the end of the
    // statement, so the file is complete before a test looks at it.
    std::ofstream(root_ / "dir" / "file.txt") << "x";
    fs::create_symlink(root_ / "dir", root_ / "link");
  }
  // Removes the link itself without following it.
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(CanonicalPaths, ResolvesLinksAndDotsInOrder) {
  const std::vector<std::string> paths{(root_ / "link" / "file.txt").string(),
                                       (root_ / "dir" / ".." / "dir").string()};
  auto canonical = canonicalize_paths(paths);
  ASSERT_TRUE(canonical) << canonical.error();
  // The temporary directory may itself be reached through a link, so the expected paths start from
  // the resolved root.
  const std::string real_root = fs::canonical(root_).string();
  EXPECT_EQ(*canonical, (std::vector<std::string>{real_root + "/dir/file.txt", real_root + "/dir"}));
  EXPECT_EQ(canonicalize_paths({}), std::vector<std::string>{});
}

// The second and third paths fail for different reasons, so getting the message for the missing
// file proves that the first failure is the one reported.
TEST_F(CanonicalPaths, TheFirstFailureEndsTheListWithTheSystemsMessage) {
  const std::vector<std::string> paths{(root_ / "dir" / "file.txt").string(), (root_ / "missing").string(),
                                       (root_ / "dir" / "file.txt" / "below").string()};
  EXPECT_EQ(canonicalize_paths(paths).error(), "No such file or directory (os error 2)");
  const std::vector<std::string> through_a_file{(root_ / "dir" / "file.txt" / "below").string()};
  EXPECT_EQ(canonicalize_paths(through_a_file).error(), "Not a directory (os error 20)");
  const std::vector<std::string> empty{""};
  EXPECT_EQ(canonicalize_paths(empty).error(), "No such file or directory (os error 2)");
}

// Encoding works on bytes, not characters: the two bytes of an accented e become %C3%A9.
TEST(FileUrl, EncodesEverythingButUnreservedCharactersAndSlashes) {
  EXPECT_EQ(file_url_from_path("/home/ada/My File #1 (copy)?.txt"),
            "file:///home/ada/My%20File%20%231%20%28copy%29%3F.txt");
  EXPECT_EQ(file_url_from_path("/tmp/caf\xc3\xa9~_-."), "file:///tmp/caf%C3%A9~_-.");
  // Invalid UTF-8 becomes U+FFFD (EF BF BD) before encoding.
  EXPECT_EQ(file_url_from_path("/tmp/\xff" "a"), "file:///tmp/%EF%BF%BDa");
}

TEST(LauncherFailure, QuotesEachElementAndShowsTheRawWaitStatus) {
  const std::vector<std::string> line{"/usr/bin/fail", "https://example.com/a b", "say \"hi\"\n"};
  // A normal exit keeps its code in the second byte of the wait status, so code 3 appears as 3 *
  // 256 = 768.
  EXPECT_EQ(launcher_failed_message(line, 3 << 8),
            "Launcher \"/usr/bin/fail\" \"https://example.com/a b\" \"say \\\"hi\\\"\\n\" failed with "
            "ExitStatus(unix_wait_status(768))");
  // Ended by SIGKILL: the raw status is the signal number.
  EXPECT_EQ(launcher_failed_message(std::vector<std::string>{"p"}, 9),
            "Launcher \"p\" failed with ExitStatus(unix_wait_status(9))");
}

}  // namespace
}  // namespace nuvri
