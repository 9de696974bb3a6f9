#include "shell/services/path_operations.h"

#include <vector>

namespace nuvri::paths {
namespace {

std::vector<std::string_view> components(std::string_view path) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (!part.empty() && part != ".") parts.push_back(part);
    start = end + 1;
  }
  return parts;
}

std::string assemble(bool absolute, const std::vector<std::string_view>& parts) {
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i != 0) out += '/';
    out += parts[i];
  }
  return out;
}

}  // namespace

bool is_absolute(std::string_view path) { return path.starts_with('/'); }

std::expected<std::string, std::string> basename(std::string_view path, std::optional<std::string_view> suffix) {
  const auto parts = components(path);
  if (parts.empty() || parts.back() == "..") return std::unexpected(std::string("Couldn't get the basename"));
  std::string name(parts.back());
  if (suffix && !suffix->empty() && name.size() > suffix->size() && name.ends_with(*suffix)) {
    name.resize(name.size() - suffix->size());
  }
  return name;
}

std::expected<std::string, std::string> dirname(std::string_view path) {
  auto parts = components(path);
  if (parts.empty()) return std::unexpected(std::string("Couldn't get the parent directory"));
  parts.pop_back();
  return assemble(is_absolute(path), parts);
}

std::expected<std::string, std::string> extname(std::string_view path) {
  const auto parts = components(path);
  const std::string_view name = parts.empty() ? std::string_view{} : parts.back();
  const std::size_t dot = name.rfind('.');
  if (name.empty() || name == ".." || dot == std::string_view::npos || dot == 0) {
    return std::unexpected(std::string("Couldn't get the extension of the file"));
  }
  return std::string(name.substr(dot + 1));
}

std::string normalize(std::string_view path) {
  const bool absolute = is_absolute(path);
  std::vector<std::string_view> kept;
  for (const std::string_view part : components(path)) {
    if (part != "..") {
      kept.push_back(part);
    } else if (!kept.empty() && kept.back() != "..") {
      kept.pop_back();
    } else if (!absolute) {
      // Above the start of a relative path: it stays.
      kept.push_back(part);
    }
  }
  std::string out = assemble(absolute, kept);
  return out.empty() ? "." : out;
}

std::string join(std::span<const std::string> parts) {
  std::string joined;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (is_absolute(part) || joined.empty()) {
      joined = part;
    } else {
      joined += '/';
      joined += part;
    }
  }
  return normalize(joined);
}

std::string resolve(std::string_view base, std::span<const std::string> parts) {
  std::vector<std::string> all{std::string(base)};
  all.insert(all.end(), parts.begin(), parts.end());
  return join(all);
}

bool stays_below(std::string_view path) {
  if (is_absolute(path)) return false;
  for (const std::string_view part : components(path)) {
    if (part == "..") return false;
  }
  return true;
}

}  // namespace nuvri::paths
