// A program linked for a package kind tells pages that kind: the .deb's
// executable answers "deb" where a plain build answers null
// (api_services_test.cpp).
#include <gtest/gtest.h>

#include "tests/e2e/shell_harness.h"

namespace nuvri::testing {
namespace {

TEST(PackagedProgram, ReportsTheKindItWasLinkedFor) {
  ShellHarness harness("shell://localhost/");
  ASSERT_TRUE(harness.wait_loaded("shell://localhost/"));
  EXPECT_EQ(harness.eval("return await window.__SHELL__.app.getBundleType();"), "deb");
}

}  // namespace
}  // namespace nuvri::testing
