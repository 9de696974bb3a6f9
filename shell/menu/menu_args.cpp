/*
 * Checks the JSON a page sent for menu commands and converts it to the menu code's own types,
 * handing back an error text when the shape is wrong. Names are matched exactly, case included,
 * against fixed tables. The readers share no mutable state. Options for the About panel pass
 * through two of them: the kind reader keeps the page's metadata as raw JSON, and the metadata
 * reader later lays it over the application's defaults.
 */
#include "shell/menu/menu_args.h"

#include <array>
#include <utility>

#include "web/bridge/command_args.h"
#include "web/menu/menu_accelerator.h"

namespace nuvri {
namespace {

// "Separator" is not here because it has no action; predefined_named handles it before the search.
// Keep the array size equal to the number of rows: a size too large would still compile and leave
// rows with an empty name, which an empty string from a page would match.
constexpr std::array<std::pair<std::string_view, MenuAction>, 17> kPredefinedActions{{
    {"Copy", MenuAction::copy},
    {"Cut", MenuAction::cut},
    {"Paste", MenuAction::paste},
    {"SelectAll", MenuAction::select_all},
    {"Undo", MenuAction::undo},
    {"Redo", MenuAction::redo},
    {"Minimize", MenuAction::minimize},
    {"Maximize", MenuAction::zoom},
    {"Fullscreen", MenuAction::toggle_full_screen},
    {"Hide", MenuAction::hide},
    {"HideOthers", MenuAction::hide_others},
    {"ShowAll", MenuAction::show_all},
    {"BringAllToFront", MenuAction::bring_all_to_front},
    {"CloseWindow", MenuAction::close_window},
    {"Quit", MenuAction::quit},
    {"About", MenuAction::about},
    {"Services", MenuAction::services},
}};

// The system's named images that the page API's NativeIcon lists.
constexpr std::array<std::string_view, 56> kNativeIcons{
    "Add",          "Advanced",          "Bluetooth",           "Bookmarks",
    "Caution",      "ColorPanel",        "ColumnView",          "Computer",
    "EnterFullScreen", "Everyone",       "ExitFullScreen",      "FlowView",
    "Folder",       "FolderBurnable",    "FolderSmart",         "FollowLinkFreestanding",
    "FontPanel",    "GoLeft",            "GoRight",             "Home",
    "IChatTheater", "IconView",          "Info",                "InvalidDataFreestanding",
    "LeftFacingTriangle", "ListView",    "LockLocked",          "LockUnlocked",
    "MenuMixedState", "MenuOnState",     "MobileMe",            "MultipleDocuments",
    "Network",      "Path",              "PreferencesGeneral",  "QuickLook",
    "RefreshFreestanding", "Refresh",    "Remove",              "RevealFreestanding",
    "RightFacingTriangle", "Share",      "Slideshow",           "SmartBadge",
    "StatusAvailable", "StatusNone",     "StatusPartiallyAvailable", "StatusUnavailable",
    "StopProgressFreestanding", "StopProgress", "TrashEmpty",   "TrashFull",
    "User",         "UserAccounts",      "UserGroup",           "UserGuest",
};

std::expected<PredefinedKind, std::string> predefined_named(std::string_view name) {
  if (name == "Separator") return PredefinedKind{.separator = true};
  for (const auto& [each, action] : kPredefinedActions) {
    if (each == name) return PredefinedKind{.action = action};
  }
  return std::unexpected("unknown predefined menu item `" + std::string(name) + "`");
}

}  // namespace

std::expected<PredefinedKind, std::string> read_predefined_kind(const nlohmann::json& value) {
  if (value.is_string()) return predefined_named(value.get_ref<const std::string&>());
  // The one key is the item's name and its value holds the options. An object with no keys or with
  // several falls through to the error at the end.
  if (value.is_object() && value.size() == 1) {
    const auto entry = value.begin();
    const std::string& name = entry.key();
    const nlohmann::json& metadata = entry.value();
    auto kind = predefined_named(name);
    if (!kind) return kind;
    // Refused even when the value is null, so {"Copy": null} fails while "Copy" works. A separator
    // is refused here too, since its action stays none.
    if (kind->action != MenuAction::about) {
      return std::unexpected("the predefined menu item `" + name + "` takes no options");
    }
    // {"About": null} therefore gives the same result as the plain text "About".
    if (!metadata.is_null()) kind->about_metadata = metadata;
    return kind;
  }
  return std::unexpected("invalid predefined menu item: " + invalid_type_reason(value, "an item name"));
}

std::expected<AboutOptions, std::string> read_about_metadata(std::string_view command, const nlohmann::json& value,
                                                             const AboutOptions& defaults) {
  const BridgeBody body{value};
  // Starting from a copy means a page overrides only what it names: {"version": "2"} changes the
  // version and keeps the other defaults.
  AboutOptions about = defaults;
  // The pointers lead into the local `about`, so the loop below fills it in place.
  const std::pair<std::string_view, std::optional<std::string>*> texts[] = {
      {"name", &about.name},          {"version", &about.version}, {"copyright", &about.copyright},
      {"comments", &about.comments}, {"website", &about.website}, {"license", &about.license},
  };
  for (const auto& [key, field] : texts) {
    auto text = read_optional_arg<std::string>(command, key, body);
    if (!text) return std::unexpected(std::move(text.error()));
    // Two layers are tested: the outer one reports a failed read, the inner one is empty when no
    // value was given. The test is on the optional and not on the text, so an empty string still
    // replaces the default.
    if (*text) *field = std::move(**text);
  }
  auto authors = read_optional_arg<std::vector<std::string>>(command, "authors", body);
  if (!authors) return std::unexpected(std::move(authors.error()));
  // An empty list counts as not given and leaves the default author in place.
  if (*authors && !(*authors)->empty()) {
    std::string joined;
    // ["A", "B"] becomes "A, B". The separator depends on the text joined so far, so empty names
    // at the front leave no stray comma.
    for (const std::string& author : **authors) joined += (joined.empty() ? "" : ", ") + author;
    about.author = std::move(joined);
  }
  return about;
}

std::expected<ItemReference, std::string> read_item_reference(const nlohmann::json& value) {
  const auto invalid = [&value] {
    return std::unexpected("invalid menu item reference: " + invalid_type_reason(value, "[rid, kind]"));
  };
  // The size is tested before the elements are touched, because indexing a const JSON array past
  // its end is undefined. [3, "Submenu"] passes; a negative or fractional id does not.
  if (!value.is_array() || value.size() != 2 || !value[0].is_number_unsigned() || !value[1].is_string()) {
    return invalid();
  }
  const auto rid = value[0].get<std::uint64_t>();
  // Checked before the cast below, which would otherwise wrap an id too large for ResourceId into
  // the id of some other resource.
  if (!std::in_range<ResourceId>(rid)) return invalid();
  const auto kind = kind_from_name(value[1].get_ref<const std::string&>());
  if (!kind) return std::unexpected("unknown menu item kind `" + value[1].get<std::string>() + "`");
  return ItemReference{static_cast<ResourceId>(rid), kind};
}

// There are three outcomes: an error, success holding an empty optional for null, and success
// holding a shortcut. An empty string is not null and goes to the parser like other text.
std::expected<std::optional<Accelerator>, std::string> read_accelerator(const nlohmann::json& value) {
  if (value.is_null()) return std::optional<Accelerator>{};
  if (!value.is_string()) {
    return std::unexpected("invalid accelerator: " + invalid_type_reason(value, "a shortcut text or null"));
  }
  auto accelerator = parse_accelerator(value.get_ref<const std::string&>());
  if (!accelerator) return std::unexpected(std::move(accelerator.error()));
  return std::optional<Accelerator>{std::move(*accelerator)};
}

bool is_native_icon(std::string_view name) {
  for (std::string_view each : kNativeIcons) {
    if (each == name) return true;
  }
  return false;
}

std::expected<platform::LogicalPosition, std::string> read_position(std::string_view command,
                                                                   const nlohmann::json& value, double scale_factor) {
  // A pointer picks the object to read without copying it. The wrapper counts only as the sole
  // key; otherwise the value itself is read as a bare point and must have x and y.
  const nlohmann::json* point = &value;
  double divisor = 1;
  if (value.is_object() && value.size() == 1) {
    if (value.contains("Logical")) {
      point = &value["Logical"];
    } else if (value.contains("Physical")) {
      point = &value["Physical"];
      // With a scale factor of 2, a physical {x: 300, y: 150} becomes logical (150, 75). A factor
      // that is zero, negative or not a number is replaced by 1, so the division below stays
      // defined.
      divisor = scale_factor > 0 ? scale_factor : 1;
    }
  }
  const BridgeBody body{*point};
  auto x = read_arg<double>(command, "x", body);
  if (!x) return std::unexpected(std::move(x.error()));
  auto y = read_arg<double>(command, "y", body);
  if (!y) return std::unexpected(std::move(y.error()));
  return platform::LogicalPosition{*x / divisor, *y / divisor};
}

}  // namespace nuvri
