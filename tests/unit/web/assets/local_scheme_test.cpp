/*
 * Checks the answers to requests on the shell's own URL scheme and the origin they are opened to.
 * answer_local_scheme_request() takes the path out of the URL, resolves it in the asset table and
 * answers 200 with the bytes, or 500 with the error text when even the fallback page is missing.
 * The allowed origin is passed in by the caller; access_control_origin_of() derives such a value
 * from a start URL.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "settings/url.h"
#include "tests/unit/web/assets/assets_fixture.h"
#include "web/bridge/http_message.h"
#include "web/assets/local_scheme.h"

namespace nuvri {
namespace {

using test::kPlaceholderPage;
using test::text_of;

constexpr std::string_view kServiceOrigin = "https://app.quillmark.example";

HttpRequest get(std::string url) { return HttpRequest{"GET", std::move(url), {}, {}}; }

TEST(LocalScheme, AnswersThePlaceholderWithTheTypeOfThePathAskedFor) {
  const AssetTable table = embedded_assets();
  // The path ends at the first ? or #: /app.css#x.json is CSS, since x.json lies in the fragment.
  // The bodies are all the placeholder, so the type is what shows which path was used.
  const struct {
    std::string url;
    std::string_view mime;
  } cases[] = {
      {"shell://localhost", "text/html"},
      {"shell://localhost/", "text/html"},
      {"shell://localhost/index.html?lang=fr#top", "text/html"},
      {"shell://localhost/index.html#a?b", "text/html"},
      {"shell://localhost/app.css?v=2", "text/css"},
      {"shell://localhost/app.css#x.json", "text/css"},
      {"shell://localhost/data.json", "application/json"},
      {"shell://localhost/logo.png", "text/html"},
      {"shell://elsewhere/app.css", "text/html"},  // another host asks for the root
      {"https://localhost/app.css", "text/html"},
  };
  for (const auto& c : cases) {
    const HttpResponse response = answer_local_scheme_request(table, get(c.url), kServiceOrigin);
    EXPECT_EQ(response.status, 200) << c.url;
    EXPECT_EQ(find_header(response.headers, "Content-Type"), c.mime) << c.url;
    EXPECT_EQ(find_header(response.headers, "Access-Control-Allow-Origin"), kServiceOrigin) << c.url;
    EXPECT_EQ(find_header(response.headers, "Content-Security-Policy"), std::nullopt) << c.url;
    EXPECT_EQ(response.headers.size(), 2U) << c.url;
    EXPECT_EQ(text_of(response.body), kPlaceholderPage) << c.url;
  }
}

TEST(LocalScheme, MethodAndBodyPlayNoPart) {
  const AssetTable table = test::table_of({{"/index.html", "home"}, {"/api.json", "{}"}});
  // The text/plain header here is the request's own; the answer's type must still come from the
  // .json path.
  const HttpRequest post{"POST", "shell://localhost/api.json", {{"Content-Type", "text/plain"}}, {'x', 'y'}};
  const HttpResponse posted = answer_local_scheme_request(table, post, "null");
  const HttpResponse fetched = answer_local_scheme_request(table, get("shell://localhost/api.json"), "null");
  EXPECT_EQ(posted.status, 200);
  EXPECT_EQ(text_of(posted.body), "{}");
  EXPECT_EQ(posted.body, fetched.body);
  EXPECT_EQ(find_header(posted.headers, "Content-Type"), "application/json");
  EXPECT_EQ(find_header(posted.headers, "Access-Control-Allow-Origin"), "null");
}

TEST(LocalScheme, Answers500WhenThePlaceholderIsMissing) {
  // Without /index.html the last fallback is gone, so a miss turns into an error answer.
  const AssetTable table = test::table_of({{"/app.js", "let x;"}});
  const HttpResponse response =
      answer_local_scheme_request(table, get("shell://localhost/missing.css?x"), kServiceOrigin);
  EXPECT_EQ(response.status, 500);
  EXPECT_EQ(find_header(response.headers, "Content-Type"), "text/plain");
  EXPECT_EQ(find_header(response.headers, "Access-Control-Allow-Origin"), kServiceOrigin);
  // The query is cut before the lookup, so the message names missing.css and not missing.css?x.
  EXPECT_EQ(text_of(response.body), "asset not found: missing.css");
}

TEST(AccessControlOrigin, IsSchemeHostAndOnlyAnExplicitPort) {
  // The host is lowercased, and a port stays just when the URL spells it out, even :443 for https.
  // The data: and file: URLs and the unparsable text have no such origin and give the text null.
  const struct {
    std::string_view start_url;
    std::string_view origin;
  } cases[] = {
      {"https://app.quillmark.example/login", "https://app.quillmark.example"},
      {"https://APP.Quillmark.example/login?next=/x#y", "https://app.quillmark.example"},
      {"https://app.quillmark.example:8443/login", "https://app.quillmark.example:8443"},
      {"https://app.quillmark.example:443/login", "https://app.quillmark.example:443"},
      {"http://127.0.0.1:8080/login", "http://127.0.0.1:8080"},
      {"http://[::1]:8080/", "http://[::1]:8080"},
      {"shell://localhost/index.html", "shell://localhost"},
      {"data:text/html,hello", "null"},
      {"file:///tmp/page.html", "null"},
      {"not a url", "null"},
  };
  for (const auto& c : cases) EXPECT_EQ(access_control_origin_of(c.start_url), c.origin) << c.start_url;

  // The function also takes an already parsed Url, which must give null for a data: URL as the
  // text form does.
  const auto data_url = Url::parse("data:text/plain;base64,aGk=");
  ASSERT_TRUE(data_url.has_value());
  EXPECT_EQ(access_control_origin_of(*data_url), "null");
}

}  // namespace
}  // namespace nuvri
