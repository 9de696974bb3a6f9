// The bundle's icon list names files the build makes from the one picture:
// each is there, in its format, at the size its name gives.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "settings/app_settings.h"

namespace nuvri {
namespace {

std::vector<std::uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::uint32_t big_endian(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24 | std::uint32_t{bytes[at + 1]} << 16 | std::uint32_t{bytes[at + 2]} << 8 |
         bytes[at + 3];
}

TEST(BundleIcons, EveryListedIconIsBuiltInItsFormatAndSize) {
  const auto settings = make_app_settings("https://app.quillmark.example");
  ASSERT_TRUE(settings) << settings.error();
  const std::string dir = NUVRI_ICON_DIR;
  // Pixels on a side, by the listed name: "@2x" doubles the named size.
  const std::pair<std::string, std::uint32_t> pngs[] = {
      {"icons/32x32.png", 32}, {"icons/128x128.png", 128}, {"icons/128x128@2x.png", 256}};
  for (const auto& [name, side] : pngs) {
    SCOPED_TRACE(name);
    ASSERT_NE(std::find(settings->bundle.icons.begin(), settings->bundle.icons.end(), name),
              settings->bundle.icons.end());
    const auto png = read_file(dir + "/" + name.substr(name.find('/') + 1));
    ASSERT_GE(png.size(), 33u);
    EXPECT_EQ(std::string(png.begin() + 1, png.begin() + 4), "PNG");
    EXPECT_EQ(big_endian(png, 16), side);  // the header chunk's width and height
    EXPECT_EQ(big_endian(png, 20), side);
    EXPECT_EQ(png[25], 6u);  // colour type: RGB with alpha, for the transparent background
  }

  const auto icns = read_file(dir + "/icon.icns");
  ASSERT_GE(icns.size(), 8u);
  EXPECT_EQ(std::string(icns.begin(), icns.begin() + 4), "icns");
  EXPECT_EQ(big_endian(icns, 4), icns.size());

  const auto ico = read_file(dir + "/icon.ico");
  ASSERT_GE(ico.size(), 6u);
  EXPECT_EQ(ico[0] | ico[1] << 8, 0);  // reserved
  EXPECT_EQ(ico[2] | ico[3] << 8, 1);  // an icon, not a cursor
  EXPECT_GE(ico[4] | ico[5] << 8, 4);  // several sizes

  EXPECT_EQ(settings->bundle.icons.size(), 5u);
}

}  // namespace
}  // namespace nuvri
