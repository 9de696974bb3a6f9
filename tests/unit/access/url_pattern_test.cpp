#include <gtest/gtest.h>

#include "access/url_pattern.h"

namespace nuvri {
namespace {

TEST(UrlPattern, FillsInTheComponentsAConstructorStringLeavesOut) {
  struct Case {
    const char* source;
    const char* protocol;
    const char* hostname;
    const char* port;
    const char* pathname;
    const char* search;
    const char* hash;
  };
  for (const Case& c : {
           Case{"https://*.example.com/*", "https", "*.example.com", "", "/*", "*", "*"},
           Case{"https://example.com", "https", "example.com", "", "*", "*", "*"},
           Case{"https://example.com?q=1", "https", "example.com", "", "/", "q=1", "*"},
           Case{"https://example.com#top", "https", "example.com", "", "/", "", "top"},
           Case{"https://example.com/p#top", "https", "example.com", "", "/p", "", "top"},
           Case{"https://example.com:443/", "https", "example.com", "", "/", "*", "*"},
           Case{"http://example.com:8080/", "http", "example.com", "8080", "/", "*", "*"},
           Case{"https:*", "https", "*", "", "*", "*", "*"},  // special schemes need no "//"
           Case{"mailto:*", "mailto", "", "", "*", "*", "*"},
           Case{"*://:sub.example.com/*", "*", ":sub.example.com", "", "/*", "*", "*"},
       }) {
    auto pattern = UrlPattern::parse(c.source);
    ASSERT_TRUE(pattern) << c.source << ": " << pattern.error();
    EXPECT_EQ(pattern->source(), c.source);
    EXPECT_EQ(pattern->protocol(), c.protocol) << c.source;
    EXPECT_EQ(pattern->hostname(), c.hostname) << c.source;
    EXPECT_EQ(pattern->port(), c.port) << c.source;
    EXPECT_EQ(pattern->pathname(), c.pathname) << c.source;
    EXPECT_EQ(pattern->search(), c.search) << c.source;
    EXPECT_EQ(pattern->hash(), c.hash) << c.source;
  }
}

TEST(UrlPattern, TestsUrlsComponentByComponent) {
  struct Case {
    const char* pattern;
    const char* url;
    bool matches;
  };
  const Case cases[] = {
      {"https://*.example.com/*", "https://a.example.com/x", true},
      {"https://*.example.com/*", "https://a.b.example.com/", true},
      {"https://*.example.com/*", "https://a.example.com", true},  // empty path is "/"
      {"https://*.example.com/*", "https://a.example.com:443/x?q#h", true},
      {"https://*.example.com/*", "https://example.com/x", false},
      {"https://*.example.com/*", "https://a.example.com.evil.org/", false},
      {"https://*.example.com/*", "http://a.example.com/x", false},
      {"https://*.example.com/*", "https://a.example.com:8443/x", false},
      {"https://example.com", "https://example.com/any/path?q", true},
      {"https://example.com", "https://example.com:444/", false},
      {"https://:sub.example.com/*", "https://x.example.com/", true},
      {"https://:sub.example.com/*", "https://x.y.example.com/", false},
      {"https://example.com/books/:id", "https://example.com/books/12", true},
      {"https://example.com/books/:id", "https://example.com/books/12/x", false},
      {"https://example.com/books/:id", "https://example.com/books/", false},
      {"https://example.com/a/*", "https://example.com/a/b/../c", true},
      {"https://example.com/a/*", "https://example.com/a/../secret", false},
      {"https://example.com/a/*", "https://example.com/a/%2e%2e/secret", false},
      {"https://Example.COM/Path", "https://example.com/Path", true},
      {"https://example.com/Path", "https://example.com/path", false},
      {"https://example.com/p?x=1", "https://example.com/p?x=1#h", true},
      {"https://example.com/p?x=1", "https://example.com/p?x=2", false},
      {"https://example.com/p?x=1", "https://example.com/p", false},
      {"https://example.com/p#top", "https://example.com/p#top", true},
      {"https://example.com/p#top", "https://example.com/p?q#top", false},
      {"https://example.com/\\*", "https://example.com/*", true},
      {"https://example.com/\\*", "https://example.com/x", false},
      {"https://example.com:8080/*", "https://example.com:8080/x", true},
      {"https://example.com:8080/*", "https://example.com/x", false},
      {"https://[::1]:8080/*", "https://[::1]:8080/x", true},
      {"*://example.com/*", "http://example.com/", true},
      {"*://example.com/*", "wss://example.com/socket", true},
      {"mailto:*", "mailto:someone@example.com", true},
      {"mailto:*", "https://example.com/", false},
      {"https://*", "https://user:secret@anywhere.example:443/", true},
  };
  for (const Case& c : cases) {
    auto pattern = UrlPattern::parse(c.pattern);
    ASSERT_TRUE(pattern) << c.pattern << ": " << pattern.error();
    auto url = Url::parse(c.url);
    ASSERT_TRUE(url) << c.url;
    EXPECT_EQ(pattern->test(*url), c.matches) << c.pattern << " vs " << c.url;
  }
}

TEST(UrlPattern, RefusesWhatItCannotEvaluate) {
  struct Case {
    const char* pattern;
    const char* problem;
  };
  for (const Case& c : {
           Case{"/relative/*", "protocol"},
           Case{"example.com", "protocol"},
           Case{"://example.com/", "protocol"},
           Case{"https://user@example.com/", "user info"},
           Case{"https://example.com/(\\d+)", "groups"},
           Case{"https://example.com/{a}?", "groups"},
           Case{"https://example.com/*?", "modifiers"},
           Case{"https://example.com/:id+", "modifiers"},
           Case{"https://example.com/a+b", "escaped"},
           Case{"https://example.com/:id/:id", "duplicate"},
           Case{"https://example.com/\\", "backslash"},
       }) {
    auto pattern = UrlPattern::parse(c.pattern);
    ASSERT_FALSE(pattern) << c.pattern;
    EXPECT_NE(pattern.error().find(c.problem), std::string::npos) << c.pattern << ": " << pattern.error();
  }
}

}  // namespace
}  // namespace nuvri
