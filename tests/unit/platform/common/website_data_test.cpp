#include "platform/common/website_data.h"

#include <gtest/gtest.h>

namespace nuvri::platform {
namespace {

TEST(WebsiteDataTest, CookiesLiveInTheProgramsFolderOfTheUserDataDirectory) {
  EXPECT_EQ(cookie_store_path("/home/me/.local/share", "quillmark"),
            std::filesystem::path("/home/me/.local/share/quillmark/cookies.sqlite"));
}

}  // namespace
}  // namespace nuvri::platform
