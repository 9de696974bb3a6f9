#pragma once
// Where the engine keeps what websites store between runs.
#include <filesystem>
#include <string_view>

namespace nuvri::platform {

// The cookie database: a file named for the program under the user's data
// directory, so cookies (and with them logins) survive a restart. Engines
// keep cookies in memory unless told where to store them.
std::filesystem::path cookie_store_path(const std::filesystem::path& user_data_dir, std::string_view program_name);

}  // namespace nuvri::platform
