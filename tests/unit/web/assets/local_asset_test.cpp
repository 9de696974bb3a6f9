/*
 * Checks how a request path becomes asset bytes and a MIME type. resolve_asset() percent-decodes
 * the path, tries a fixed series of keys and ends at /index.html, so a missing page still gets an
 * answer. The type is worked out from the path asked for and the bytes found, not from the key
 * that matched. The successful cases go through expect_resolves(), on the embedded table or a
 * small one built by table_of().
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "tests/unit/web/assets/assets_fixture.h"
#include "web/assets/local_asset.h"

namespace nuvri {
namespace {

using test::kPlaceholderPage;
using test::text_of;

struct ResolveCase {
  std::string_view path;
  std::string_view body;
  std::string_view mime;
};

void expect_resolves(const AssetTable& table, const ResolveCase& c) {
  const auto asset = resolve_asset(table, c.path);
  // A failed ASSERT returns from this helper only, so the caller's loop still runs the remaining
  // cases.
  ASSERT_TRUE(asset.has_value()) << c.path << ": " << asset.error();
  EXPECT_EQ(text_of(asset->bytes), c.body) << c.path;
  EXPECT_EQ(asset->mime_type, c.mime) << c.path;
  EXPECT_FALSE(asset->csp.has_value()) << c.path;
}

TEST(ResolveAsset, EmbeddedTableServesThePlaceholderForEveryPath) {
  const AssetTable table = embedded_assets();
  // The page opens with a byte-order mark, which keeps it from being recognised as HTML, so the
  // extension decides: .css gives text/css, while .png is not in the extension table and gives
  // text/html.
  const ResolveCase cases[] = {
      {"", kPlaceholderPage, "text/html"},
      {"/", kPlaceholderPage, "text/html"},
      {"/index.html", kPlaceholderPage, "text/html"},
      {"/%69ndex.html", kPlaceholderPage, "text/html"},
      {"/index.html/", kPlaceholderPage, "text/html"},
      {"/assets/site.css", kPlaceholderPage, "text/css"},  // the type follows the path asked for
      {"/logo.png", kPlaceholderPage, "text/html"},
      {"/config.json", kPlaceholderPage, "application/json"},
      {"/settings", kPlaceholderPage, "text/html"},
  };
  for (const auto& c : cases) expect_resolves(table, c);
}

TEST(ResolveAsset, TriesKeyThenHtmlThenDirectoryIndexThenPlaceholder) {
  // Some literals are split after \xFF because a hex escape would take the following b as another
  // digit.
  const AssetTable table = test::table_of(
      {
          {"/index.html", "home"},
          {"/about.html", "about page"},
          {"/docs/index.html", "docs index"},
          {"/docs.css", "docs style"},
          {"/info.txt", "info"},
          {"/50%off.txt", "sale"},
          {"/caf\xEF\xBF\xBD.txt", "replaced"},
          {"/odd.html", "a\xFF" "b\xE2\x82"},
          {"/odd.bin", "a\xFF" "b"},
      },
      {{"/broken.css", {0x0B, 0xFF, 0x00, 0x13}}});
  // /docs has no entry under that key or /docs.html, so it gets /docs/index.html. In /odd.html the
  // cut-short sequence E2 82 turns into one U+FFFD, not two.
  const ResolveCase cases[] = {
      {"/about", "about page", "text/html"},
      {"/docs", "docs index", "text/html"},
      {"/docs/", "docs index", "text/html"},
      {"/docs.css", "docs style", "text/css"},
      {"/%69nfo.txt", "info", "text/plain"},       // decoded before the lookup
      {"/50%off.txt", "sale", "text/plain"},       // a "%" without two hex digits stays
      {"/caf%E9.txt", "replaced", "text/plain"},   // ill-formed UTF-8 becomes U+FFFD
      {"/caf%ff.txt", "replaced", "text/plain"},
      {"/broken.css", "home", "text/css"},          // undecodable counts as missing
      {"/nowhere/page", "home", "text/html"},
      {"/odd.html", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD", "text/html"},  // HTML is served as UTF-8 text
      {"/odd.bin", "a\xFF" "b", "application/octet-stream"},        // other assets as stored
  };
  for (const auto& c : cases) expect_resolves(table, c);
}

TEST(ResolveAsset, FailsOnlyWhenNotEvenThePlaceholderExists) {
  // /index.html is present but its bytes do not decompress, so the last fallback fails too.
  const AssetTable table = test::table_of({{"/app.js", "let x;"}}, {{"/index.html", {0x01, 0x02, 0x03}}});
  const struct {
    std::string_view path;
    // Names the path without its outer slashes; an empty path is reported as index.html.
    std::string_view error;
  } cases[] = {
      {"", "asset not found: index.html"},
      {"/missing.css", "asset not found: missing.css"},
      {"/sub/dir/", "asset not found: sub/dir"},
  };
  for (const auto& c : cases) {
    const auto asset = resolve_asset(table, c.path);
    ASSERT_FALSE(asset.has_value()) << c.path;
    EXPECT_EQ(asset.error(), c.error);
  }
  EXPECT_TRUE(resolve_asset(table, "/app.js").has_value());
}

}  // namespace
}  // namespace nuvri
