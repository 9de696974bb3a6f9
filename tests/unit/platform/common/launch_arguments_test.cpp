/*
 * Checks the command line that hands a path or a URL to an opener program, and the folder to open
 * in place of revealing items.
 */
#include "platform/common/launch_arguments.h"

#include <gtest/gtest.h>

namespace nuvri::platform {
namespace {

using Line = std::vector<std::string>;

TEST(LaunchArgumentsTest, ATargetIsOneArgumentThatCannotReadAsAnOption) {
  using enum LaunchTargetKind;
  struct Case {
    LaunchTarget target;
    Line line;
  };
  // A leading dash would read as an option. A path gets "./" in front, which still names the same
  // file; a URL cannot be changed that way, so "--" goes before it.
  const Case cases[] = {
      {{url, "https://example.com/a b"}, {"opener", "https://example.com/a b"}},
      {{path, "/home/me/notes.txt"}, {"opener", "/home/me/notes.txt"}},
      {{path, "-rf"}, {"opener", "./-rf"}},
      {{path, "--help x"}, {"opener", "./--help x"}},
      {{url, "-x:y"}, {"opener", "--", "-x:y"}},
      {{path, ""}, {"opener", ""}},
  };
  for (const Case& c : cases) EXPECT_EQ(launch_command_line("opener", c.target), c.line) << c.target.text;
}

TEST(LaunchArgumentsTest, RevealFallsBackToTheFolderOfTheFirstItem) {
  const std::vector<std::string> items{"/home/me/a/one.txt", "/tmp/two.txt"};
  const auto folder = reveal_fallback(items);
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->kind, LaunchTargetKind::path);
  EXPECT_EQ(folder->text, "/home/me/a");
  // With no items there is no folder to fall back to.
  EXPECT_FALSE(reveal_fallback({}));
}

}  // namespace
}  // namespace nuvri::platform
