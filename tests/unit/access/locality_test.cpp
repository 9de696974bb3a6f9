/*
 * Decides which pages count as the application's own. `caller_origin` compares a caller's URL with
 * the base and yields either a local origin or a remote one that carries the URL. Without a
 * front-end URL only the shell scheme on localhost is local; with one, pages of the same scheme,
 * host and port are local as well.
 */
#include <gtest/gtest.h>

#include "access/locality.h"

namespace nuvri {
namespace {

Url url(std::string_view text) {
  auto parsed = Url::parse(text);
  EXPECT_TRUE(parsed) << text;
  return *parsed;
}

TEST(Locality, DecidesLocalOrRemote) {
  const LocalityBase embedded{};
  // The "/app/" path does not narrow the match: "/other/page" on the same origin is local too.
  const LocalityBase served{.front_end_url = url("http://localhost:5173/app/")};
  struct Case {
    const char* caller;
    // A reference, so both bases must outlive the table.
    const LocalityBase& base;
    bool local;
  };
  const Case cases[] = {
      {"shell://localhost", embedded, true},
      {"shell://localhost/index.html?x#y", embedded, true},
      {"SHELL://LOCALHOST/", embedded, true},
      {"shell://other/index.html", embedded, false},
      {"shell://localhost:8080/", embedded, true},  // the local scheme is judged by host alone
      {"https://app.quillmark.example/login", embedded, false},
      {"http://localhost/", embedded, false},
      {"ipc://localhost/", embedded, false},
      // The local scheme stays local whatever the base.
      {"shell://localhost/", served, true},
      {"http://localhost:5173/", served, true},
      {"http://localhost:5173/other/page?q", served, true},
      {"http://localhost:5174/", served, false},
      {"https://localhost:5173/", served, false},
      {"http://127.0.0.1:5173/", served, false},
      // No other scheme is local, whatever it serves.
      {"bundle://anything/", embedded, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(is_local(caller_origin(url(c.caller), c.base)), c.local) << c.caller;
  }
}

TEST(Locality, RemoteCarriesTheCallerUrl) {
  const Url caller = url("https://app.quillmark.example/login");
  const CallerOrigin origin = caller_origin(caller, LocalityBase{});
  ASSERT_TRUE(std::holds_alternative<RemoteCaller>(origin));
  EXPECT_EQ(std::get<RemoteCaller>(origin).url, caller);
}

TEST(Locality, EffectivePortsAreCompared) {
  const LocalityBase base{.front_end_url = url("https://front.example/")};
  // 443 is the default port of https, so writing it out changes nothing, while 8443 makes another
  // origin.
  EXPECT_TRUE(is_local(caller_origin(url("https://front.example:443/x"), base)));
  EXPECT_FALSE(is_local(caller_origin(url("https://front.example:8443/x"), base)));
}

}  // namespace
}  // namespace nuvri
