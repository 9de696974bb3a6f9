/*
 * Joins the cookie database path from its arguments, without touching the disk.
 */
#include "platform/common/website_data.h"

namespace nuvri::platform {

std::filesystem::path cookie_store_path(const std::filesystem::path& user_data_dir, std::string_view program_name) {
  return user_data_dir / program_name / "cookies.sqlite";
}

}  // namespace nuvri::platform
