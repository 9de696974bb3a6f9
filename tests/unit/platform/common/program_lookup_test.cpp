/*
 * Checks how find_program turns a name and a colon-separated search path into the file to run.
 * Each test works on real files in a temporary tree built before it and removed after it, so the
 * programs installed on the machine play no part. An empty optional means that nothing runnable
 * was found.
 */
#include "platform/common/program_lookup.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace nuvri::platform {
namespace {

namespace fs = std::filesystem;

// Two folders on a search path: `first` holds a file named "tool" that cannot
// be run and a folder named "helper"; `second` holds runnable "tool" and
// "helper" programs.
class ProgramLookupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time apart. A tree left by an
    // earlier process with the same id is cleared first.
    root_ = fs::temp_directory_path() / ("nuvri-program-lookup-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(first() / "helper");
    fs::create_directories(second());
    make_file(first() / "tool", fs::perms::owner_read | fs::perms::owner_write);
    make_file(second() / "tool", fs::perms::owner_all);
    make_file(second() / "helper", fs::perms::owner_all);
  }
  void TearDown() override { fs::remove_all(root_); }

  static void make_file(const fs::path& path, fs::perms permissions) {
    std::ofstream(path) << "#!/bin/sh\n";
    // The stream is closed by the end of the line above. The given permissions replace those the
    // file was created with, so "tool" in the first folder has no execute bit.
    fs::permissions(path, permissions);
  }
  fs::path first() const { return root_ / "first"; }
  fs::path second() const { return root_ / "second"; }
  std::string search_path() const { return first().string() + ":" + second().string(); }

  fs::path root_;
};

TEST_F(ProgramLookupTest, TheFirstExecutableFileOnTheSearchPathWins) {
  EXPECT_EQ(find_program("tool", search_path()), (second() / "tool").string()) << "a file without execute permission";
  EXPECT_EQ(find_program("helper", search_path()), (second() / "helper").string()) << "a folder of that name";
  EXPECT_EQ(find_program("tool", second().string() + ":" + first().string()), (second() / "tool").string());
  EXPECT_FALSE(find_program("missing", search_path()));
  EXPECT_FALSE(find_program("tool", first().string()));
  EXPECT_FALSE(find_program("", search_path()));
}

TEST_F(ProgramLookupTest, ANameWithASlashIsAPathAndNotSearched) {
  const std::string runnable = (second() / "tool").string();
  // A path needs no search path and comes back as it was given.
  EXPECT_EQ(find_program(runnable, ""), runnable);
  EXPECT_FALSE(find_program((first() / "tool").string(), search_path()));
  EXPECT_FALSE(find_program("second/tool", search_path())) << "relative to the current folder, not to the search path";
}

TEST_F(ProgramLookupTest, AnEmptyFolderOnTheSearchPathIsTheCurrentOne) {
  // The current folder belongs to the whole process, so it is put back before the expectation and
  // before the tree is removed.
  const fs::path before = fs::current_path();
  fs::current_path(second());
  // The trailing colon leaves an empty last entry. The "tool" in the first folder cannot be run,
  // so the search goes on to the current folder and returns a relative path.
  const auto found = find_program("tool", first().string() + ":");
  fs::current_path(before);
  EXPECT_EQ(found, "./tool");
}

}  // namespace
}  // namespace nuvri::platform
