#pragma once
// Test fixtures for the two kinds of page the shell shows: its own local
// page, shared by a whole suite since start-up is the costly part and the
// cases leave nothing the next would see, and a remote sign-in page served
// on loopback, fresh for every case.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "tests/e2e/shell_harness.h"
#include "tests/support/loopback_server.h"

namespace nuvri::testing {

class LocalPageSuite : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    harness_ = std::make_unique<ShellHarness>("shell://localhost/");
    ASSERT_TRUE(harness_->wait_loaded("shell://localhost/"));
  }
  static void TearDownTestSuite() { harness_.reset(); }
  static nlohmann::json eval(std::string_view body) { return harness_->eval(body); }
  static inline std::unique_ptr<ShellHarness> harness_;
};

class RemoteSignInPage : public ::testing::Test {
 protected:
  void SetUp() override {
    server_.serve("/login", "<!doctype html><title>Sign in</title><p>sign in</p>");
    harness_ = std::make_unique<ShellHarness>(server_.origin() + "/login");
    ASSERT_TRUE(harness_->wait_loaded(server_.origin() + "/login"));
  }
  LoopbackServer server_;
  std::unique_ptr<ShellHarness> harness_;
};

}  // namespace nuvri::testing
