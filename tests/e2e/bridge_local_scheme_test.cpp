// The local "shell" scheme as pages in the real engine fetch it.
#include <gtest/gtest.h>

#include <memory>

#include "tests/e2e/page_fixtures.h"
#include "tests/e2e/shell_harness.h"
#include "tests/unit/web/assets/assets_fixture.h"

namespace nuvri::testing {
namespace {

using nlohmann::json;

// The embedded placeholder, byte for byte: a byte-order mark, LF line ends
// and a final CRLF.
const std::string& kPlaceholder = test::kPlaceholderPage;

using LocalScheme = LocalPageSuite;


TEST_F(LocalScheme, AnswersEveryPathWithThePlaceholderTypedByThePathAskedFor) {
  struct Case {
    std::string url;
    std::string type;
  };
  const Case cases[] = {
      {"shell://localhost", "text/html"},
      {"shell://localhost/", "text/html"},
      {"shell://localhost/index.html?query=1#fragment", "text/html"},
      {"shell://localhost/style.css", "text/css"},
      {"shell://localhost/picture.png", "text/html"},
      {"shell://localhost/data.json", "application/json"},
      {"shell://localhost/%69ndex.html", "text/html"},
      {"shell://localhost/nested/missing.js", "text/javascript"},
      // Another host has the empty path, so the ".css" plays no part.
      {"shell://elsewhere/style.css", "text/html"},
  };
  for (const Case& c : cases) {
    const json answer = harness_->eval(R"js(
      const response = await fetch()js" + js_string(c.url) + R"js();
      const bytes = new Uint8Array(await response.arrayBuffer());
      return {status: response.status, type: response.headers.get('Content-Type'),
              allow: response.headers.get('Access-Control-Allow-Origin'),
              policy: response.headers.get('Content-Security-Policy'),
              bytes: Array.from(bytes)};
    )js");
    EXPECT_EQ(answer.at("status"), 200) << c.url;
    EXPECT_EQ(answer.at("type"), c.type) << c.url;
    // The start URL of this web view is on the local scheme itself.
    // (For another host the page is cross-origin: the fetch succeeding shows
    // the header allowed it, but the page may not read it.)
    EXPECT_EQ(answer.at("allow"), c.url.starts_with("shell://localhost") ? json("shell://localhost") : json())
        << c.url;
    EXPECT_EQ(answer.at("policy"), nullptr) << c.url;
    ASSERT_TRUE(answer.at("bytes").is_array()) << answer;
    const auto bytes = answer.at("bytes").get<std::vector<std::uint8_t>>();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), kPlaceholder) << c.url;
  }
}

TEST_F(LocalScheme, ShowsThePlaceholderAsThePage) {
  EXPECT_EQ(harness_->eval("return [document.title, document.body.innerText.trim(), document.characterSet];"),
            json::array({"Quillmark Nuvri", "Chargement de Quillmark Nuvri...", "UTF-8"}));
  EXPECT_EQ(kPlaceholder.size(), 181u);
}

}  // namespace
}  // namespace nuvri::testing
