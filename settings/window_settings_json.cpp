/*
 * Builds a WindowSettings record from JSON, strictly: unknown keys, repeated keys and values of
 * the wrong kind all end in an error message. The constant table kFields ties each key to a
 * setter, which pairs a member of the record with the reader for its type.
 * window_settings_from_json walks the object, finds the field for each key through a lookup table
 * that also knows the aliases, and calls the setter; fields not named keep their defaults. The
 * text entry point first parses while watching for repeated keys, then hands the result to the
 * same function.
 */
#include "settings/window_settings_json.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <initializer_list>
#include <limits>
#include <set>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace nuvri {
namespace {

using json = nlohmann::json;
using Error = std::unexpected<std::string>;
// Result of a reader: the converted value or a finished message that already names the key, so
// callers pass errors on unchanged.
template <typename T>
using Read = std::expected<T, std::string>;

// ---------------------------------------------------------------- messages

std::string describe(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "boolean `" + value.dump() + "`";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "integer `" + value.dump() + "`";
    case json::value_t::number_float:
      return "floating point `" + value.dump() + "`";
    case json::value_t::string:
      // Replace rather than throw on text that is not UTF-8.
      return "string " + value.dump(-1, ' ', false, json::error_handler_t::replace);
    case json::value_t::array:
      return "sequence";
    case json::value_t::object:
      return "map";
    case json::value_t::binary:
    case json::value_t::discarded:
      break;
  }
  return "unsupported value";
}

// For a value of the wrong JSON kind; invalid_value below is for the right kind with unacceptable
// content. For a u8, "x" is an invalid type and 300 an invalid value.
Error invalid_type(const json& value, std::string_view expected, std::string_view key) {
  return Error("invalid type: " + describe(value) + ", expected " + std::string(expected) + " for key `" +
               std::string(key) + "`");
}

Error invalid_value(const json& value, std::string_view expected, std::string_view key) {
  return Error("invalid value: " + describe(value) + ", expected " + std::string(expected) + " for key `" +
               std::string(key) + "`");
}

std::string quoted_list(std::span<const std::string_view> names) {
  std::string out;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i != 0) out += ", ";
    out += "`" + std::string(names[i]) + "`";
  }
  return out;
}

// Gives errors inside a nested record a full path, such as `preventOverflow.width`.
std::string nested_key(std::string_view parent, std::string_view member) {
  return std::string(parent) + "." + std::string(member);
}

// ---------------------------------------------------------------- plain values

Read<bool> read_bool(const json& value, std::string_view key) {
  if (!value.is_boolean()) return invalid_type(value, "a boolean", key);
  return value.get<bool>();
}

Read<std::string> read_string(const json& value, std::string_view key) {
  if (!value.is_string()) return invalid_type(value, "a string", key);
  return value.get<std::string>();
}

Read<double> read_f64(const json& value, std::string_view key) {
  // Integers count as numbers too, so a width of 800 is read as 800.0.
  if (!value.is_number()) return invalid_type(value, "f64", key);
  return value.get<double>();
}

// Relies on the JSON parser storing non-negative integers as unsigned and negative ones as signed.
// For u8, 255 is returned, 300 fails the limit test, -1 falls to the signed branch, and 1.0 is a
// float and so an invalid type.
template <typename Unsigned>
Read<Unsigned> read_unsigned(const json& value, std::string_view expected, std::string_view key) {
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    // Compared as 64 bits before narrowing; casting first would turn 256 into a u8 of 0.
    if (number <= std::numeric_limits<Unsigned>::max()) return static_cast<Unsigned>(number);
    return invalid_value(value, expected, key);
  }
  if (value.is_number_integer()) return invalid_value(value, expected, key);  // negative
  return invalid_type(value, expected, key);
}

Read<std::uint32_t> read_u32(const json& value, std::string_view key) {
  return read_unsigned<std::uint32_t>(value, "u32", key);
}

Read<std::uint8_t> read_u8(const json& value, std::string_view key) {
  return read_unsigned<std::uint8_t>(value, "u8", key);
}

Read<std::filesystem::path> read_path(const json& value, std::string_view key) {
  auto text = read_string(value, key);
  if (!text) return Error(std::move(text.error()));
  return std::filesystem::path(*text);
}

Read<std::string> read_label(const json& value, std::string_view key) {
  auto label = read_string(value, key);
  if (!label) return label;
  if (!is_valid_window_label(*label)) {
    return invalid_value(value, "a label of letters, digits, `-`, `/`, `:` and `_`", key);
  }
  return label;
}

std::string lower_ascii(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values other
  // than EOF, which a signed char could hold.
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

Read<Theme> read_theme(const json& value, std::string_view key) {
  auto text = read_string(value, key);
  if (!text) return Error(std::move(text.error()));
  // Case is ignored and no string is refused: "DARK" gives dark, and any text other than "dark"
  // gives light. Only a value that is not a string is an error.
  return lower_ascii(*text) == "dark" ? Theme::dark : Theme::light;
}

Read<TitleBarStyle> read_title_bar_style(const json& value, std::string_view key) {
  auto text = read_string(value, key);
  if (!text) return Error(std::move(text.error()));
  const std::string style = lower_ascii(*text);
  if (style == "transparent") return TitleBarStyle::transparent;
  if (style == "overlay") return TitleBarStyle::overlay;
  // As with the theme, an unrecognised string falls back to a value, here visible, instead of
  // failing.
  return TitleBarStyle::visible;
}

// Matches a string against a fixed list of names. Unlike the theme and title bar readers it is
// case-sensitive and has no fallback: "Suspend" is an error that lists the accepted spellings. The
// list is put together only after no name matched.
template <typename Enum, std::size_t N>
Read<Enum> read_variant_name(const json& value, std::string_view key,
                             const std::array<std::pair<std::string_view, Enum>, N>& names) {
  auto text = read_string(value, key);
  if (!text) return Error(std::move(text.error()));
  for (const auto& [name, variant] : names) {
    if (*text == name) return variant;
  }
  std::array<std::string_view, N> accepted{};
  std::ranges::transform(names, accepted.begin(), [](const auto& entry) { return entry.first; });
  return Error("unknown variant " + describe(value) + ", expected one of " + quoted_list(accepted) + " for key `" +
               std::string(key) + "`");
}

Read<BackgroundThrottling> read_background_throttling(const json& value, std::string_view key) {
  static constexpr std::array<std::pair<std::string_view, BackgroundThrottling>, 3> names{{
      {"disabled", BackgroundThrottling::disabled},
      {"suspend", BackgroundThrottling::suspend},
      {"throttle", BackgroundThrottling::throttle},
  }};
  return read_variant_name(value, key, names);
}

Read<ScrollBarStyle> read_scroll_bar_style(const json& value, std::string_view key) {
  static constexpr std::array<std::pair<std::string_view, ScrollBarStyle>, 2> names{{
      {"default", ScrollBarStyle::default_},
      {"fluentOverlay", ScrollBarStyle::fluentOverlay},
  }};
  return read_variant_name(value, key, names);
}

// http and https load from the network; any other absolute URL is one of the
// application's own schemes; everything else names a page of the embedded set.
Read<WindowUrl> read_window_url(const json& value, std::string_view key) {
  auto text = read_string(value, key);
  if (!text) return Error(std::move(text.error()));
  auto url = Url::parse(*text);
  // A failed parse is not an error here: "index.html" has no scheme, so Url::parse refuses it and
  // the text is kept as a page path. Moving the text is fine, since Url::parse worked on its own
  // copy.
  if (!url) return WindowUrl{EmbeddedPagePath{std::move(*text)}};
  if (url->scheme() == "http" || url->scheme() == "https") return WindowUrl{ExternalUrl{std::move(*url)}};
  return WindowUrl{AppSchemeUrl{std::move(*url)}};
}

Read<Url> read_url(const json& value, std::string_view key) {
  auto text = read_string(value, key);
  if (!text) return Error(std::move(text.error()));
  auto url = Url::parse(*text);
  // Here a failed parse is an error, unlike in read_window_url; the parser's reason goes into the
  // message in parentheses.
  if (!url) return invalid_value(value, "an absolute URL (" + url.error() + ")", key);
  return std::move(*url);
}

Read<std::array<std::uint8_t, 16>> read_data_store_identifier(const json& value, std::string_view key) {
  static constexpr std::string_view expected = "an array of 16 u8";
  if (!value.is_array()) return invalid_type(value, expected, key);
  // The exact length is settled before the loop, so each index below exists and no byte of the
  // result is left at its initial zero.
  if (value.size() != 16) {
    return Error("invalid length " + std::to_string(value.size()) + ", expected " + std::string(expected) +
                 " for key `" + std::string(key) + "`");
  }
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    auto byte = read_u8(value[i], key);
    if (!byte) return Error(std::move(byte.error()));
    bytes[i] = *byte;
  }
  return bytes;
}

// ---------------------------------------------------------------- small records

// The members of a nested record: only the named keys, the required ones present.
std::expected<void, std::string> check_members(const json& value, std::string_view key,
                                               std::initializer_list<std::string_view> accepted,
                                               std::initializer_list<std::string_view> required) {
  // The value must already be known to be an object. Unknown keys are reported before missing
  // ones, so a misspelt "widht" is named itself instead of showing up as a missing `width`.
  for (const auto& item : value.items()) {
    if (std::ranges::find(accepted, item.key()) == accepted.end()) {
      return Error("unknown field `" + item.key() + "` in `" + std::string(key) + "`, expected one of " +
                   quoted_list(std::span(accepted.begin(), accepted.size())));
    }
  }
  // Callers depend on this loop: they read required members with operator[] on a const value,
  // which is undefined for a key that does not exist.
  for (const auto member : required) {
    if (!value.contains(std::string(member))) {
      return Error("missing field `" + std::string(member) + "` in `" + std::string(key) + "`");
    }
  }
  return {};
}

Read<PreventOverflow> read_prevent_overflow(const json& value, std::string_view key) {
  // Both forms land in one variant: a plain boolean is taken as it is, and an object must have
  // both margins, each a u32.
  if (value.is_boolean()) return PreventOverflow{value.get<bool>()};
  if (!value.is_object()) return invalid_type(value, "a boolean or a map with `width` and `height`", key);
  if (auto ok = check_members(value, key, {"width", "height"}, {"width", "height"}); !ok) return Error(ok.error());
  auto width = read_u32(value["width"], nested_key(key, "width"));
  if (!width) return Error(std::move(width.error()));
  auto height = read_u32(value["height"], nested_key(key, "height"));
  if (!height) return Error(std::move(height.error()));
  return PreventOverflow{PreventOverflowMargin{*width, *height}};
}

Read<LogicalPosition> read_position(const json& value, std::string_view key) {
  if (!value.is_object()) return invalid_type(value, "a map with `x` and `y`", key);
  if (auto ok = check_members(value, key, {"x", "y"}, {"x", "y"}); !ok) return Error(ok.error());
  auto x = read_f64(value["x"], nested_key(key, "x"));
  if (!x) return Error(std::move(x.error()));
  auto y = read_f64(value["y"], nested_key(key, "y"));
  if (!y) return Error(std::move(y.error()));
  return LogicalPosition{*x, *y};
}

// Folds hex digits from the left: "a7" gives 10, then 10 * 16 + 7 = 167. Two digits cannot exceed
// 255, so callers must pass no more than two. A character that is not a hex digit yields nullopt,
// which keeps it apart from a valid zero.
std::optional<std::uint8_t> hex_byte(std::string_view two) {
  std::uint8_t result = 0;
  for (const char c : two) {
    int digit = 0;
    if (c >= '0' && c <= '9') {
      digit = c - '0';
    } else if (c >= 'a' && c <= 'f') {
      digit = c - 'a' + 10;
    } else if (c >= 'A' && c <= 'F') {
      digit = c - 'A' + 10;
    } else {
      return std::nullopt;
    }
    result = static_cast<std::uint8_t>(result * 16 + digit);
  }
  return result;
}

// [r, g, b], [r, g, b, a] or "#rrggbb" / "#rrggbbaa"; alpha defaults to opaque.
Read<Color> read_color(const json& value, std::string_view key) {
  static constexpr std::string_view expected = "a colour as [r, g, b], [r, g, b, a], \"#rrggbb\" or \"#rrggbbaa\"";
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    // Seven characters are '#' and three pairs, nine are '#' and four pairs. Short forms such as
    // "#fff" are refused.
    if ((text.size() != 7 && text.size() != 9) || text.front() != '#') return invalid_value(value, expected, key);
    // Alpha starts at 255 and is overwritten only when a fourth channel is given.
    std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
    // Pair i starts at 1 + 2 * i. With seven characters the starts are 1, 3 and 5, and 7 ends the
    // loop; with nine, the start at 7 supplies alpha.
    for (std::size_t i = 0; 1 + 2 * i < text.size(); ++i) {
      const auto byte = hex_byte(std::string_view(text).substr(1 + 2 * i, 2));
      if (!byte) return invalid_value(value, expected, key);
      channels[i] = *byte;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
  }
  if (!value.is_array()) return invalid_type(value, expected, key);
  // With three or four elements the index stays inside channels; each element must then be an
  // integer from 0 to 255.
  if (value.size() != 3 && value.size() != 4) return invalid_value(value, expected, key);
  std::array<std::uint8_t, 4> channels{0, 0, 0, 255};
  for (std::size_t i = 0; i < value.size(); ++i) {
    auto byte = read_u8(value[i], key);
    if (!byte) return Error(std::move(byte.error()));
    channels[i] = *byte;
  }
  return Color{channels[0], channels[1], channels[2], channels[3]};
}

Read<WindowEffects> read_window_effects(const json& value, std::string_view key) {
  if (!value.is_object()) return invalid_type(value, "a map of window effects", key);
  // Only `effects` is required. The other members may be absent or null, which both leave the
  // optional unset.
  if (auto ok = check_members(value, key, {"effects", "state", "radius", "color"}, {"effects"}); !ok) {
    return Error(ok.error());
  }
  WindowEffects effects;
  const std::string effects_key = nested_key(key, "effects");
  const json& list = value["effects"];
  // null is refused for this member, but an empty list is accepted.
  if (!list.is_array()) return invalid_type(list, "a sequence of strings", effects_key);
  for (const json& effect : list) {
    auto name = read_string(effect, effects_key);
    if (!name) return Error(std::move(name.error()));
    effects.effects.push_back(std::move(*name));
  }
  // The null test comes before the reader, which would report null as an invalid type.
  if (const auto it = value.find("state"); it != value.end() && !it->is_null()) {
    auto state = read_string(*it, nested_key(key, "state"));
    if (!state) return Error(std::move(state.error()));
    effects.state = std::move(*state);
  }
  if (const auto it = value.find("radius"); it != value.end() && !it->is_null()) {
    auto radius = read_f64(*it, nested_key(key, "radius"));
    if (!radius) return Error(std::move(radius.error()));
    effects.radius = *radius;
  }
  if (const auto it = value.find("color"); it != value.end() && !it->is_null()) {
    auto color = read_color(*it, nested_key(key, "color"));
    if (!color) return Error(std::move(color.error()));
    effects.color = *color;
  }
  return effects;
}

// ---------------------------------------------------------------- the field table

using Setter = std::expected<void, std::string> (*)(WindowSettings&, const json&, std::string_view key);

// Each pair of member pointer and reader makes a separate plain function, so the table can store
// ordinary function pointers and stay constexpr. A reader whose result cannot be assigned to the
// member does not compile. The member is written only after the reader succeeded, so an error
// leaves it as it was.
template <auto Member, auto Reader>
std::expected<void, std::string> set(WindowSettings& window, const json& value, std::string_view key) {
  auto read = Reader(value, key);
  if (!read) return Error(std::move(read.error()));
  window.*Member = std::move(*read);
  return {};
}

// null and absent are the same for an optional field.
template <auto Member, auto Reader>
std::expected<void, std::string> set_optional(WindowSettings& window, const json& value, std::string_view key) {
  // Must come before the reader, as readers take null for a type error. Fields registered with
  // plain set have no such step: `"title": null` fails with "invalid type: null".
  if (value.is_null()) {
    window.*Member = std::nullopt;
    return {};
  }
  return set<Member, Reader>(window, value, key);
}

// One row of the table. The position of a row is the field's identity: the lookup table and the
// duplicate check both work with this index.
struct Field {
  std::string_view name;
  Setter set;
  // A further spelling that hyphenated() cannot derive; empty when there is none.
  std::string_view extra_alias = {};
};

using W = WindowSettings;

// In the order of the record; the hyphenated aliases are derived from the names.
constexpr Field kFields[] = {
    {"label", set<&W::label, read_label>},
    {"create", set<&W::create, read_bool>},
    {"url", set<&W::url, read_window_url>},
    {"userAgent", set_optional<&W::userAgent, read_string>},
    {"dragDropEnabled", set<&W::dragDropEnabled, read_bool>},
    {"center", set<&W::center, read_bool>},
    {"x", set_optional<&W::x, read_f64>},
    {"y", set_optional<&W::y, read_f64>},
    {"width", set<&W::width, read_f64>},
    {"height", set<&W::height, read_f64>},
    {"minWidth", set_optional<&W::minWidth, read_f64>},
    {"minHeight", set_optional<&W::minHeight, read_f64>},
    {"maxWidth", set_optional<&W::maxWidth, read_f64>},
    {"maxHeight", set_optional<&W::maxHeight, read_f64>},
    {"preventOverflow", set_optional<&W::preventOverflow, read_prevent_overflow>},
    {"resizable", set<&W::resizable, read_bool>},
    {"maximizable", set<&W::maximizable, read_bool>},
    {"minimizable", set<&W::minimizable, read_bool>},
    {"closable", set<&W::closable, read_bool>},
    {"title", set<&W::title, read_string>},
    {"fullscreen", set<&W::fullscreen, read_bool>},
    {"focus", set<&W::focus, read_bool>},
    {"focusable", set<&W::focusable, read_bool>},
    {"transparent", set<&W::transparent, read_bool>},
    {"maximized", set<&W::maximized, read_bool>},
    {"visible", set<&W::visible, read_bool>},
    {"decorations", set<&W::decorations, read_bool>},
    {"alwaysOnBottom", set<&W::alwaysOnBottom, read_bool>},
    {"alwaysOnTop", set<&W::alwaysOnTop, read_bool>},
    {"visibleOnAllWorkspaces", set<&W::visibleOnAllWorkspaces, read_bool>},
    {"contentProtected", set<&W::contentProtected, read_bool>},
    {"skipTaskbar", set<&W::skipTaskbar, read_bool>},
    {"windowClassname", set_optional<&W::windowClassname, read_string>},
    {"theme", set_optional<&W::theme, read_theme>},
    {"titleBarStyle", set<&W::titleBarStyle, read_title_bar_style>},
    {"trafficLightPosition", set_optional<&W::trafficLightPosition, read_position>},
    {"hiddenTitle", set<&W::hiddenTitle, read_bool>},
    {"acceptFirstMouse", set<&W::acceptFirstMouse, read_bool>},
    {"tabbingIdentifier", set_optional<&W::tabbingIdentifier, read_string>},
    {"additionalBrowserArgs", set_optional<&W::additionalBrowserArgs, read_string>},
    {"shadow", set<&W::shadow, read_bool>},
    {"windowEffects", set_optional<&W::windowEffects, read_window_effects>},
    {"incognito", set<&W::incognito, read_bool>},
    {"parent", set_optional<&W::parent, read_string>},
    {"proxyUrl", set_optional<&W::proxyUrl, read_url>},
    {"zoomHotkeysEnabled", set<&W::zoomHotkeysEnabled, read_bool>},
    {"browserExtensionsEnabled", set<&W::browserExtensionsEnabled, read_bool>},
    {"useHttpsScheme", set<&W::useHttpsScheme, read_bool>},
    {"devtools", set_optional<&W::devtools, read_bool>},
    {"backgroundColor", set_optional<&W::backgroundColor, read_color>},
    {"backgroundThrottling", set_optional<&W::backgroundThrottling, read_background_throttling>},
    {"javascriptDisabled", set<&W::javascriptDisabled, read_bool>},
    {"allowLinkPreview", set<&W::allowLinkPreview, read_bool>},
    {"disableInputAccessoryView", set<&W::disableInputAccessoryView, read_bool>, "disable_input_accessory_view"},
    {"dataDirectory", set_optional<&W::dataDirectory, read_path>},
    {"dataStoreIdentifier", set_optional<&W::dataStoreIdentifier, read_data_store_identifier>},
    {"scrollBarStyle", set<&W::scrollBarStyle, read_scroll_bar_style>},
    {"activityName", set_optional<&W::activityName, read_string>},
    {"createdByActivityName", set_optional<&W::createdByActivityName, read_string>},
    {"requestedBySceneIdentifier", set_optional<&W::requestedBySceneIdentifier, read_string>},
    {"generalAutofillEnabled", set<&W::generalAutofillEnabled, read_bool>},
};

// "minWidth" -> "min-width"; empty for a name without an upper-case letter.
std::string hyphenated(std::string_view name) {
  // Returning the name itself here would enter the same key twice, which the index arithmetic in
  // key_table() does not allow for. Names such as "label" therefore report no alias.
  if (std::ranges::none_of(name, [](unsigned char c) { return std::isupper(c) != 0; })) return {};
  std::string out;
  for (const char c : name) {
    if (std::isupper(static_cast<unsigned char>(c)) != 0) {
      out += '-';
      out += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else {
      out += c;
    }
  }
  return out;
}

// Lookup data derived from kFields, so a new row there brings its aliases and its place in the
// messages with it.
struct KeyTable {
  std::unordered_map<std::string, std::size_t> field_of;  // every accepted key -> index into fields
  std::string accepted;                                   // "`label`, `create`, ..." for messages
};

const KeyTable& key_table() {
  // Built on the first call and const afterwards. Initialisation of a function-local static runs
  // once, even when several threads arrive together.
  static const KeyTable table = [] {
    KeyTable built;
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
      const Field& field = kFields[i];
      keys.emplace_back(field.name);
      // The window class name is matched by the desktop, not by us; it keeps one spelling.
      if (std::string alias = hyphenated(field.name); !alias.empty() && field.name != "windowClassname") {
        keys.push_back(std::move(alias));
      }
      if (!field.extra_alias.empty()) keys.emplace_back(field.extra_alias);
      // The map's size equals the number of keys already entered, so k starts at the first new
      // one. At index 3, "userAgent" and "user-agent" are keys 3 and 4, and both map to 3. This
      // holds only while all keys are distinct: a repeated key would not enlarge the map, and
      // later rounds would start too early.
      for (std::size_t k = built.field_of.size(); k < keys.size(); ++k) built.field_of.emplace(keys[k], i);
    }
    for (std::size_t k = 0; k < keys.size(); ++k) built.accepted += (k == 0 ? "`" : ", `") + keys[k] + "`";
    return built;
  }();
  return table;
}

std::optional<std::size_t> find_field(std::string_view key) {
  const auto& table = key_table().field_of;
  const auto it = table.find(std::string(key));
  if (it == table.end()) return std::nullopt;
  return it->second;
}

}  // namespace

// Takes a value that is already parsed. The first error ends the read and the partly filled record
// is dropped, so callers get either a complete record or a message.
std::expected<WindowSettings, std::string> window_settings_from_json(const nlohmann::json& value) {
  if (!value.is_object()) return Error("invalid type: " + describe(value) + ", expected a map of window settings");
  WindowSettings window;
  // Marks fields by table index and not by key text, so "minWidth" and "min-width" in one object
  // count as the same field given twice.
  std::vector<bool> seen(std::size(kFields), false);
  for (const auto& [key, member] : value.items()) {
    const auto index = find_field(key);
    if (!index) return Error("unknown field `" + key + "`, expected one of " + key_table().accepted);
    if (seen[*index]) return Error("duplicate field `" + std::string(kFields[*index].name) + "`");
    seen[*index] = true;
    // Passes the key as the input spelled it, so an error about "min-width" does not speak of
    // "minWidth".
    if (auto set_ok = kFields[*index].set(window, member, key); !set_ok) return Error(std::move(set_ok.error()));
  }
  return window;
}

std::expected<WindowSettings, std::string> window_settings_from_json_text(std::string_view text) {
  // The reader keeps only the last of two equal keys, so repetitions are
  // caught while it reads: one frame per open object or array.
  struct Frame {
    // Tells whether children are named by a key; elements of an array have none.
    bool is_object = false;
    std::string path;  // where the container sits, for messages
    std::set<std::string> keys;
    // The key read most recently, which names a container that opens next.
    std::string last_key;
  };
  std::vector<Frame> frames;
  // Holds the first repetition found; later ones do not replace it.
  std::optional<std::string> duplicate;

  // Path for a container about to open. The parser reports a key before its value, so the parent's
  // last_key is already the right name: an object under "color" inside "windowEffects" gets
  // "windowEffects.color". Containers in an array share the array's path, without an index.
  const auto child_path = [&frames] {
    if (frames.empty()) return std::string();
    const Frame& parent = frames.back();
    if (!parent.is_object) return parent.path;
    return parent.path.empty() ? parent.last_key : parent.path + "." + parent.last_key;
  };
  const json::parser_callback_t watch = [&](int, json::parse_event_t event, json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        // child_path() runs before the new frame is pushed, so frames.back() is still the parent
        // at that point.
        frames.push_back({event == json::parse_event_t::object_start, child_path(), {}, {}});
        break;
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        if (!frames.empty()) frames.pop_back();
        break;
      case json::parse_event_t::key: {
        if (frames.empty() || duplicate) break;
        Frame& frame = frames.back();
        std::string key = parsed.get<std::string>();
        // In the window record itself an alias is the same key as its canonical name.
        if (frames.size() == 1) {
          // Only the outermost object gets this mapping, because nested records have no aliases.
          // With "min-width" and "minWidth" both present, each becomes "minWidth" and the second
          // insert fails.
          if (const auto index = find_field(key)) key = std::string(kFields[*index].name);
        }
        // A repeated `state` inside `windowEffects` gives "duplicate field `state` in
        // `windowEffects`"; at the top level the path is empty and the suffix is left out.
        if (!frame.keys.insert(key).second) {
          duplicate = "duplicate field `" + key + "`" + (frame.path.empty() ? "" : " in `" + frame.path + "`");
        }
        // Stored as written, not as the canonical name, so paths in messages match the text that
        // was read.
        frame.last_key = parsed.get<std::string>();
        break;
      }
      case json::parse_event_t::value:
        break;
    }
    // Returning false would make the parser discard the element. The watcher only observes, so
    // parsing goes on after a repetition and a later syntax error is reported in its place.
    return true;
  };

  json value;
  try {
    value = json::parse(text.begin(), text.end(), watch);
  } catch (const json::exception& error) {
    return Error(std::string("invalid JSON: ") + error.what());
  }
  // Has to be checked before the conversion: the parsed value holds each key once, so
  // window_settings_from_json could no longer see that the same key was repeated.
  if (duplicate) return Error(std::move(*duplicate));
  return window_settings_from_json(value);
}

}  // namespace nuvri
