// The opener's scope: converting scope values into entries, and the
// decisions made with them. Any JSON value converts or is refused in the
// fixed words; with the shipped URL scope a URL opens exactly when it is a
// mailto, tel, http or https URL and no program is named; and a file-system
// scope never admits a path that, once "." and ".." are resolved, lies
// outside its allowed directory or inside its denied one.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "web/opener/opener_scope.h"

namespace nuvri::fuzz {
namespace {

// Each input goes to one of three checks, chosen by an integer from 0 to 2: converting a JSON
// value, deciding on a URL, or deciding on a path. Conversions share resolver(), built on the
// first call with one lookup fixed to /home/user and another that finds nothing. The URL scope and
// the file scope are built once too and reused for later inputs. Each decision is compared with a
// plain model written here: prefix tests for URLs, resolved path components for files.
const PathVariableResolver& resolver() {
  static const PathVariableResolver resolve =
      make_path_variable_resolver([] { return std::optional<std::string>("/home/user"); },
                                  [] { return std::optional<std::string>(); });
  return resolve;
}

OpenerScope shipped_url_scope() {
  OpenerScope scope;
  for (const char* url : {"mailto:*", "tel:*", "http://*", "https://*"}) {
    auto entry = convert_opener_scope_entry({{"url", url}}, resolver());
    check(entry.has_value(), "the shipped entries convert");
    scope.allow.push_back(std::move(*entry));
  }
  return scope;
}

void check_conversion(const nlohmann::json& value) {
  const auto entry = convert_opener_scope_entry(value, resolver());
  if (!entry) {
    const std::string& text = entry.error();
    check(text == kEntryMismatchMessage || text == kProgramMismatchMessage ||
              text.starts_with("invalid glob pattern ") || text.starts_with("unknown path variable ") ||
              text.starts_with("the path variable "),
          "a refusal in the fixed words: " + text);
    return;
  }
  check(value.is_object(), "only a map is an entry");
  const auto url = value.find("url");
  // A string url wins even beside a path; a url of another type is passed over, so an accepted
  // {"url": 5, "path": "/a"} has to give a path entry.
  if (url != value.end() && url->is_string()) {
    const auto* url_entry = std::get_if<OpenerUrlEntry>(&entry->entry);
    check(url_entry != nullptr && url_entry->pattern.source() == url->get<std::string>(), "a url entry keeps its glob");
  } else {
    const auto* path_entry = std::get_if<OpenerPathEntry>(&entry->entry);
    check(path_entry != nullptr, "otherwise a path entry");
    // at and get throw when there is no string path, so an entry accepted without one still shows
    // up.
    check(path_entry->path == resolver()(value.at("path").get<std::string>()).value(), "with its variables resolved");
  }
}

// The components of an absolute path with "." and ".." resolved, the way a
// file system would read it; nothing for a relative path.
std::optional<std::vector<std::string>> resolved_components(std::string_view path) {
  if (!path.starts_with('/')) return std::nullopt;
  std::vector<std::string> components;
  std::size_t start = 0;
  // Runs once more when start equals the size, where find gives npos and min the size; that last
  // part is empty and skipped. /home/user/../a yields home, a.
  while (start <= path.size()) {
    const auto end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      // The root is its own parent, so /../home is /home.
      if (!components.empty()) components.pop_back();
    } else if (!part.empty() && part != ".") {
      components.emplace_back(part);
    }
    start = end + 1;
  }
  return components;
}

constexpr std::array<std::string_view, 10> kPathPieces{"/", "..", ".", "home", "user", ".ssh", "a", "*", "**", "//"};

// About half the paths are raw bytes; the rest join up to 12 pieces without separators, since raw
// bytes would rarely spell /home/user. A piece such as ** counts as an ordinary name in the path.
std::string pick_path(FuzzedDataProvider& in) {
  if (in.ConsumeBool()) return in.ConsumeRandomLengthString(64);
  std::string path;
  const auto pieces = in.ConsumeIntegralInRange<int>(0, 12);
  for (int i = 0; i < pieces; ++i) path += in.PickValueInArray(kPathPieces);
  return path;
}

}  // namespace
}  // namespace nuvri::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nuvri;
  using namespace nuvri::fuzz;
  FuzzedDataProvider in(data, size);
  switch (in.ConsumeIntegralInRange<int>(0, 2)) {
    case 0: {
      const auto value = nlohmann::json::parse(in.ConsumeRemainingBytesAsString(), nullptr, false);
      if (!value.is_discarded()) check_conversion(value);
      break;
    }
    case 1: {
      static const OpenerScope scope = shipped_url_scope();
      std::optional<std::string> with;
      // A set value, even the empty string, means a refusal is expected, because the shipped
      // entries name no application.
      if (in.ConsumeBool()) with = in.ConsumeBool() ? std::string("inAppBrowser") : in.ConsumeRandomLengthString(16);
      const std::string url = in.ConsumeRemainingBytesAsString();
      const auto decision = authorize_open_url(scope, url, with);
      const bool expected = !with && (url.starts_with("mailto:") || url.starts_with("tel:") ||
                                      url.starts_with("http://") || url.starts_with("https://"));
      check(decision.has_value() == expected, "the shipped scope opens exactly the four kinds of URL: " + url);
      if (decision) check(!decision->has_value(), "with the default application");
      if (!decision) check(decision.error().starts_with("Not allowed to open url " + url), "a refusal names the URL");
      break;
    }
    default: {
      static const auto files = FileSystemScope::create(std::vector<std::string>{"/home/user/**"},
                                                        std::vector<std::string>{"/home/user/.ssh/**"});
      check(files.has_value(), "the test's scope compiles");
      const std::string path = pick_path(in);
      const auto components = resolved_components(path);
      // The allowed directory itself counts as inside and the denied one as outside.
      // /home/user/a/../.ssh/x resolves to home, user, .ssh, x and is refused; /home/user/.sshx is
      // admitted.
      const bool inside = components && components->size() >= 2 && (*components)[0] == "home" &&
                          (*components)[1] == "user" && !(components->size() >= 3 && (*components)[2] == ".ssh");
      check(files->admits(path) == inside, "admitted exactly inside the allowed and outside the denied: " + path);
      break;
    }
  }
  return 0;
}
