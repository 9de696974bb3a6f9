// The harness itself: a local page loads and runs script; the bridge answers.
#include <gtest/gtest.h>

#include "tests/e2e/shell_harness.h"

namespace nuvri::testing {
namespace {

TEST(Harness, LoadsTheEmbeddedPageAndCallsGreet) {
  ShellHarness harness("shell://localhost/");
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
  EXPECT_EQ(harness.eval("return document.title;"), "Quillmark Nuvri");
  EXPECT_EQ(harness.eval("return await window.__SHELL_INTERNALS__.invoke('greet', {name: 'e2e'});"),
            "Hello, e2e! You've been greeted from C++!");
}

}  // namespace
}  // namespace nuvri::testing
