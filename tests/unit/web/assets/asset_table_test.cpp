/*
 * Checks that the asset table unpacks brotli streams on lookup and treats whatever does not unpack
 * as missing. Tables come from the embedded set or from bytes the tests compress, and are read
 * back through get(). The damaged streams share one table with a good one, so a bad entry is also
 * shown not to spoil its neighbours.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/unit/web/assets/assets_fixture.h"
#include "web/assets/asset_table.h"

namespace nuvri {
namespace {

using test::brotli;
using test::kPlaceholderPage;
using test::text_of;

TEST(EmbeddedAssets, HoldOnlyThePlaceholderPageByteForByte) {
  const AssetTable table = embedded_assets();
  ASSERT_EQ(table.compressed().size(), 1U);
  EXPECT_TRUE(table.global_csp_hashes().empty());
  EXPECT_TRUE(table.html_csp_hashes().empty());

  const auto page = table.get("/index.html");
  ASSERT_TRUE(page.has_value());
  const std::string text = text_of(*page);
  EXPECT_EQ(text.size(), 181U);
  EXPECT_TRUE(text.starts_with("\xEF\xBB\xBF<!doctype html>\n"));
  EXPECT_TRUE(text.ends_with("</p>\n  </body>\n</html>\r\n"));
  // Searches from the front: the first '\r' must be at 179 of 181 bytes, so no earlier line can
  // hold one.
  EXPECT_EQ(text.find('\r'), text.size() - 2) << "only the last line ends with CRLF";
  EXPECT_EQ(text, kPlaceholderPage);
}

TEST(AssetTable, UnknownKeysAreAbsent) {
  const AssetTable table = embedded_assets();
  // Keys match exactly, with their leading slash and case; falling back to another page is left to
  // resolve_asset().
  for (const char* key : {"index.html", "/index.htm", "/", "", "/INDEX.HTML"}) {
    EXPECT_FALSE(table.get(key).has_value()) << key;
  }
}

// Larger than the 4096-byte working buffers on both sides, compressed and not.
std::string incompressible(std::size_t size) {
  std::string text(size, '\0');
  std::uint32_t state = 12345;
  for (char& c : text) {
    state = state * 1103515245U + 12345U;
    // Takes the top byte, since the low bits of such a generator repeat after short cycles.
    c = static_cast<char>(state >> 24U);
  }
  return text;
}

TEST(AssetTable, DecompressesStreamsLargerThanTheWorkingBuffers) {
  const std::string big = incompressible(20000) + std::string(50000, 'x');
  const auto stored = brotli(big);
  // The noise keeps the stream above 12288 bytes; the 50000 repeated bytes add little to it but
  // take the output to 70000.
  ASSERT_GT(stored.size(), 3 * 4096U);
  const AssetTable table{{{"/big.bin", stored}}};
  const auto bytes = table.get("/big.bin");
  ASSERT_TRUE(bytes.has_value());
  EXPECT_EQ(text_of(*bytes), big);
}

TEST(AssetTable, StreamsThatDoNotDecompressCountAsAbsent) {
  auto truncated = brotli(incompressible(10000));
  // One byte short, the stream never reaches its end; with one byte extra, as below, it ends
  // before the input does. Both must count as absent.
  truncated.resize(truncated.size() - 1);
  auto trailing = brotli("body { color: red }");
  trailing.push_back(0x00);
  const std::vector<std::uint8_t> garbage{'n', 'o', 't', ' ', 'b', 'r', 'o', 't', 'l', 'i', 0xFF, 0xFF};

  const AssetTable table{{
      {"/garbage", garbage},
      {"/truncated", truncated},
      {"/trailing", trailing},
      {"/empty", {}},
      {"/good", brotli("ok")},
  }};
  for (const char* key : {"/garbage", "/truncated", "/trailing", "/empty"}) {
    EXPECT_FALSE(table.get(key).has_value()) << key;
  }
  ASSERT_TRUE(table.get("/good").has_value());
  EXPECT_EQ(text_of(*table.get("/good")), "ok");
}

}  // namespace
}  // namespace nuvri
