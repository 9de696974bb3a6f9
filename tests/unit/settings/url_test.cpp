#include "settings/url.h"

#include <gtest/gtest.h>

namespace nuvri {
namespace {

TEST(Url, ParsesAbsoluteUrlsIntoComponents) {
  struct Case {
    const char* text;
    const char* scheme;
    const char* host;
    std::optional<std::uint16_t> port;
    const char* path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
    const char* origin;
  };
  const Case cases[] = {
      {"HTTPS://Example.COM:8443/A/b?q=1#top", "https", "example.com", 8443, "/A/b", "q=1", "top",
       "https://example.com:8443"},
      {"https://app.quillmark.example/login", "https", "app.quillmark.example", std::nullopt, "/login", std::nullopt,
       std::nullopt, "https://app.quillmark.example"},
      {"shell://localhost/index.html", "shell", "localhost", std::nullopt, "/index.html", std::nullopt, std::nullopt,
       "shell://localhost"},
      {"http://[::1]:8080/", "http", "[::1]", 8080, "/", std::nullopt, std::nullopt, "http://[::1]:8080"},
      {"mailto:someone@example.com", "mailto", "", std::nullopt, "someone@example.com", std::nullopt, std::nullopt,
       "null"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto url = Url::parse(c.text);
    ASSERT_TRUE(url.has_value()) << url.error();
    EXPECT_EQ(url->text(), c.text);
    EXPECT_EQ(url->scheme(), c.scheme);
    EXPECT_EQ(url->host(), c.host);
    EXPECT_EQ(url->port(), c.port);
    EXPECT_EQ(url->path(), c.path);
    EXPECT_EQ(url->query(), c.query);
    EXPECT_EQ(url->fragment(), c.fragment);
    EXPECT_EQ(url->origin(), c.origin);
  }
}

TEST(Url, RefusesWhatIsNotAnAbsoluteUrl) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"index.html", "relative URL without a base"},
      {"/login", "relative URL without a base"},
      {"https://", "empty host"},
      {"https://host:99999/", "invalid port number"},
      {"https://ho st/", "invalid URL syntax at offset 10"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto url = Url::parse(c.text);
    ASSERT_FALSE(url.has_value());
    EXPECT_EQ(url.error(), c.error);
  }
}

TEST(Url, ComparesOriginsWithDefaultPorts) {
  const auto same = [](const char* a, const char* b) { return Url::parse(a)->same_origin(*Url::parse(b)); };
  EXPECT_TRUE(same("https://a.example/x", "https://A.example:443/y"));
  EXPECT_TRUE(same("http://a.example", "http://a.example:80/"));
  EXPECT_FALSE(same("http://a.example", "https://a.example"));
  EXPECT_FALSE(same("https://a.example", "https://a.example:8443"));
  EXPECT_FALSE(same("https://a.example", "https://b.example"));
}

}  // namespace
}  // namespace nuvri
