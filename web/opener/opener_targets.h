#pragma once
// The opener's targets on their way to the operating system: canonical paths
// for revealing, their file URLs, and the texts of launch failures.
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace nuvri {

// "No such file or directory (os error 2)": the system's text and its code.
std::string os_error_message(const std::error_code& error);

// Each path made absolute with every symbolic link resolved, in order. The
// first that fails ends the whole list with the system's message.
std::expected<std::vector<std::string>, std::string> canonicalize_paths(std::span<const std::string> paths);

// "file://" + the absolute path, invalid UTF-8 replaced by U+FFFD and every
// byte outside the unreserved set (and "/") percent-encoded.
std::string file_url_from_path(std::string_view absolute_path);

// "Launcher "prog" "arg" failed with ExitStatus(unix_wait_status(768))": the
// command line, each element in double quotes, and the raw wait status.
std::string launcher_failed_message(std::span<const std::string> command_line, int wait_status);

}  // namespace nuvri
