// The demo's loopback stand-in for the service (scripts/run-demo): it serves
// the sign-in page on a port of its own, and refuses a port something else
// holds rather than leave the shell to show whatever answers there.
#include <httplib.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/support/child_process.h"
#include "tests/support/loopback_server.h"

using namespace std::chrono_literals;
using nuvri::testing::ChildProcess;
using nuvri::testing::LoopbackServer;

namespace {

TEST(DemoService, RefusesATakenPortWithAClearMessageAndServesAFreeOne) {
  int port = 0;
  {
    LoopbackServer holder;
    port = holder.port();
    ChildProcess refused(NUVRI_DEMO_SERVER, {std::to_string(port)});
    EXPECT_EQ(refused.wait_for_exit(30s), 1);
    EXPECT_NE(refused.standard_error().find("cannot listen on 127.0.0.1:" + std::to_string(port)), std::string::npos)
        << refused.standard_error();
    // The holder is still the one that answers.
    httplib::Client client("127.0.0.1", port);
    EXPECT_EQ(client.Get("/login")->status, 404);
  }

  // Once the port is free the same command serves the sign-in page there.
  ChildProcess serving(NUVRI_DEMO_SERVER, {std::to_string(port)});
  httplib::Client client("127.0.0.1", port);
  httplib::Result answer = client.Get("/login");
  for (int attempt = 0; !answer && attempt < 300 && !serving.wait_for_exit(100ms); ++attempt) answer = client.Get("/login");
  ASSERT_TRUE(answer) << serving.standard_error();
  EXPECT_EQ(answer->status, 200);
  EXPECT_NE(answer->body.find("<form"), std::string::npos);
}

}  // namespace
