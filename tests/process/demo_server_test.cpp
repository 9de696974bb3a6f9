// The demo's loopback stand-in for the service (scripts/run-demo): it serves
// the sign-in page on a port of its own, and refuses a port something else
// holds rather than leave the shell to show whatever answers there.
#include <httplib.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/loopback_server.h"

using namespace std::chrono_literals;
using nuvri::testing::ChildProcess;
using nuvri::testing::LoopbackServer;

namespace {

void expect_refused(int port) {
  ChildProcess refused(NUVRI_DEMO_SERVER, {std::to_string(port)});
  EXPECT_EQ(refused.wait_for_exit(30s), 1);
  EXPECT_NE(refused.standard_error().find("cannot listen on 127.0.0.1:" + std::to_string(port)), std::string::npos)
      << refused.standard_error();
}

TEST(DemoService, RefusesAPortAnotherServerHolds) {
  // A server that lets others share its port, as the test servers do.
  LoopbackServer holder;
  expect_refused(holder.port());
}

TEST(DemoService, ServesTheSignInPageAndKeepsItsPortFromASecondOne) {
  int port = 0;
  {
    LoopbackServer probe;  // only to find a free port; nothing connects to it
    port = probe.port();
  }
  ChildProcess serving(NUVRI_DEMO_SERVER, {std::to_string(port)});
  httplib::Client client("127.0.0.1", port);
  httplib::Result answer = client.Get("/login");
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!answer && std::chrono::steady_clock::now() < deadline && !serving.wait_for_exit(50ms)) {
    answer = client.Get("/login");
  }
  ASSERT_TRUE(answer) << serving.standard_error();
  EXPECT_EQ(answer->status, 200);
  EXPECT_NE(answer->body.find("<form"), std::string::npos);

  expect_refused(port);
  // The first one still answers there.
  const httplib::Result again = client.Get("/login");
  ASSERT_TRUE(again);
  EXPECT_EQ(again->status, 200);
}

}  // namespace
