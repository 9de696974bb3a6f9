#pragma once
// Lexical operations on POSIX paths ("/" separated), as the path service
// answers them. Nothing here touches the file system: ".." is resolved
// against the text, not against links.
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace nuvri::paths {

// The last component; an error for "/", "", or a path ending in "..".
// With `suffix`, a name ending in it (and longer than it) loses it.
std::expected<std::string, std::string> basename(std::string_view path, std::optional<std::string_view> suffix);
// Everything before the last component ("" for a single relative
// component); an error for "/" and "".
std::expected<std::string, std::string> dirname(std::string_view path);
// The text after the last "." of the last component, without the dot; an
// error when there is none (a leading dot does not count: ".profile").
std::expected<std::string, std::string> extname(std::string_view path);
bool is_absolute(std::string_view path);
// Collapses repeated separators and ".", resolves ".." where there is a
// component to take back, drops a trailing separator; "." when nothing is left.
std::string normalize(std::string_view path);
// Appends each part in turn; an absolute part starts afresh. Normalized.
std::string join(std::span<const std::string> parts);
// As join, starting from `base` (an absolute directory).
std::string resolve(std::string_view base, std::span<const std::string> parts);
// Whether `path` names something below a directory when appended to it:
// relative and free of ".." components.
bool stays_below(std::string_view path);

}  // namespace nuvri::paths
