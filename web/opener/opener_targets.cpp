/*
 * Prepares paths for opening and words the errors around it. canonicalize_paths resolves existing
 * paths, file_url_from_path percent-encodes one as a file URL, and the other two functions format
 * failures as text. The functions share no state.
 */
#include "web/opener/opener_targets.h"

#include <array>
#include <filesystem>

#include "web/assets/text_decoding.h"

namespace nuvri {
namespace {

// Explicit ranges keep the answer independent of the C locale, unlike isalnum.
bool unreserved(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// A command line element as a debug view writes it: in double quotes, with
// quotes, backslashes and control characters escaped, so the text shows
// where each argument begins and ends.
std::string debug_quoted(std::string_view argument) {
  std::string out = "\"";
  for (const char c : argument) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\0': out += "\\0"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          constexpr std::array<char, 16> kHex{'0', '1', '2', '3', '4', '5', '6', '7',
                                             '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
          const auto byte = static_cast<unsigned char>(c);
          out += "\\u{";
          out += kHex[byte >> 4U];
          out += kHex[byte & 0xFU];
          out += '}';
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

}  // namespace

std::string os_error_message(const std::error_code& error) {
  return error.message() + " (os error " + std::to_string(error.value()) + ")";
}

// The result keeps the input order. The first path that cannot be resolved, for example because it
// does not exist, ends the call with its error and the paths already resolved are dropped.
std::expected<std::vector<std::string>, std::string> canonicalize_paths(std::span<const std::string> paths) {
  std::vector<std::string> canonical;
  canonical.reserve(paths.size());
  for (const std::string& path : paths) {
    std::error_code error;
    // canonical() takes "" as the current directory; the system call it
    // stands for refuses an empty path, and so does this.
    if (path.empty()) {
      return std::unexpected(os_error_message(std::make_error_code(std::errc::no_such_file_or_directory)));
    }
    std::filesystem::path resolved = std::filesystem::canonical(path, error);
    if (error) return std::unexpected(os_error_message(error));
    canonical.push_back(resolved.string());
  }
  return canonical;
}

std::string file_url_from_path(std::string_view absolute_path) {
  constexpr std::array<char, 16> kHex{'0', '1', '2', '3', '4', '5', '6', '7',
                                     '8', '9', 'A', 'B', 'C', 'D', 'E', 'F'};
  std::string url = "file://";
  for (const char c : utf8_lossy(absolute_path)) {
    const auto byte = static_cast<unsigned char>(c);
    if (unreserved(byte) || c == '/') {
      url += c;
    } else {
      url += '%';
      url += kHex[byte >> 4U];
      url += kHex[byte & 0xFU];
    }
  }
  return url;
}

std::string launcher_failed_message(std::span<const std::string> command_line, int wait_status) {
  std::string text = "Launcher ";
  for (std::size_t i = 0; i < command_line.size(); ++i) {
    if (i > 0) text += ' ';
    text += debug_quoted(command_line[i]);
  }
  // The status is printed as passed, not decoded. On Linux and macOS a raw wait status keeps the
  // exit code in its second byte, so exit code 1 reads as 256.
  text += " failed with ExitStatus(unix_wait_status(" + std::to_string(wait_status) + "))";
  return text;
}

}  // namespace nuvri
