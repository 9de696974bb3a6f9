/*
 * Parses a "+"-separated shortcut text into modifier flags and one key name in a fixed spelling.
 * The text is split first; the tokens before the last must be modifiers and the last must be a
 * key. Modifiers are tried before key names, so a token is judged by its place as well as its
 * spelling. The first problem found is returned as a message quoting the whole text.
 */
#include "web/menu/menu_accelerator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>
#include <vector>

namespace nuvri {
namespace {

std::string lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

// Key names and the spellings pages use for them (lower case).
constexpr std::array<std::pair<std::string_view, std::string_view>, 40> kKeyNames{{
    {"space", "Space"},        {"tab", "Tab"},           {"enter", "Enter"},
    {"return", "Enter"},       {"escape", "Escape"},     {"esc", "Escape"},
    {"backspace", "Backspace"}, {"delete", "Delete"},    {"del", "Delete"},
    {"insert", "Insert"},      {"home", "Home"},         {"end", "End"},
    {"pageup", "PageUp"},      {"pagedown", "PageDown"}, {"up", "Up"},
    {"arrowup", "Up"},         {"down", "Down"},         {"arrowdown", "Down"},
    {"left", "Left"},          {"arrowleft", "Left"},    {"right", "Right"},
    {"arrowright", "Right"},   {"plus", "Plus"},         {"minus", "Minus"},
    {"-", "Minus"},            {"equal", "Equal"},       {"=", "Equal"},
    {"comma", "Comma"},        {",", "Comma"},           {"period", "Period"},
    {".", "Period"},           {"slash", "Slash"},       {"/", "Slash"},
    {"backslash", "Backslash"}, {"\\", "Backslash"},     {"semicolon", "Semicolon"},
    {";", "Semicolon"},        {"quote", "Quote"},       {"'", "Quote"},
    {"backquote", "Backquote"},
}};

// Returns the fixed spelling of a key. Single letters and digits are handled first and come out in
// upper case, so "f" is the letter F and not a function key. Function keys come next, then the
// table and the few spellings outside it.
std::expected<std::string, std::string> key_name(std::string_view token) {
  if (token.size() == 1 && std::isalnum(static_cast<unsigned char>(token[0]))) {
    return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(token[0]))));
  }
  const std::string name = lower(token);
  const auto is_digit = [](char c) { return c >= '0' && c <= '9'; };
  // At most two digits without a leading zero get through, which keeps stoi within range. "f5" and
  // "F24" match; "f05" and "f25" go on and end as unknown keys.
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'f' && std::all_of(name.begin() + 1, name.end(), is_digit) &&
      name[1] != '0') {
    const int number = std::stoi(name.substr(1));
    if (number >= 1 && number <= 24) return "F" + std::to_string(number);
  }
  for (const auto& [spelling, canonical] : kKeyNames) {
    if (spelling == name) return std::string(canonical);
  }
  if (name == "[" || name == "bracketleft") return std::string("BracketLeft");
  if (name == "]" || name == "bracketright") return std::string("BracketRight");
  if (name == "`") return std::string("Backquote");
  return std::unexpected("unknown key `" + std::string(token) + "`");
}

// Sets the flag for a modifier and returns true, or returns false and leaves the accelerator
// unchanged. Naming a modifier twice has no further effect. "CmdOrCtrl" and its variants set the
// command flag, not control.
bool apply_modifier(Accelerator& accelerator, std::string_view token) {
  const std::string name = lower(token);
  if (name == "cmd" || name == "command" || name == "super" || name == "meta" || name == "cmdorctrl" ||
      name == "commandorcontrol" || name == "cmdorcontrol" || name == "commandorctrl") {
    accelerator.command = true;
  } else if (name == "ctrl" || name == "control") {
    accelerator.control = true;
  } else if (name == "alt" || name == "option") {
    accelerator.option = true;
  } else if (name == "shift") {
    accelerator.shift = true;
  } else {
    return false;
  }
  return true;
}

}  // namespace

std::expected<Accelerator, std::string> parse_accelerator(std::string_view text) {
  const auto fail = [text](std::string reason) {
    return std::unexpected("invalid accelerator \"" + std::string(text) + "\": " + std::move(reason));
  };
  std::vector<std::string_view> tokens;
  std::size_t start = 0;
  // The loop runs one step past the end to store the last token. Even an empty text yields one
  // empty token, so `tokens.back()` is valid and the subtraction below cannot wrap.
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '+') {
      tokens.push_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  // "Ctrl++" and a lone "+" name the plus key itself.
  std::string_view key_token = tokens.back();
  std::size_t modifier_count = tokens.size() - 1;
  // "Ctrl++" splits into "Ctrl", "" and "", so both empty tokens stand for the key and one
  // modifier is left. This is tested before trimming, so "Ctrl+ +" does not count as the plus key.
  if (tokens.size() >= 2 && tokens.back().empty() && tokens[tokens.size() - 2].empty()) {
    key_token = "plus";
    modifier_count = tokens.size() - 2;
  }
  for (std::string_view& token : tokens) {
    while (!token.empty() && token.front() == ' ') token.remove_prefix(1);
    while (!token.empty() && token.back() == ' ') token.remove_suffix(1);
  }
  while (!key_token.empty() && key_token.front() == ' ') key_token.remove_prefix(1);
  while (!key_token.empty() && key_token.back() == ' ') key_token.remove_suffix(1);

  Accelerator accelerator;
  for (std::size_t i = 0; i < modifier_count; ++i) {
    if (tokens[i].empty()) return fail("empty modifier");
    if (!apply_modifier(accelerator, tokens[i])) {
      // Only picks the better message: "A+B" has more than one key, while "Foo+B" has an unknown
      // modifier.
      if (key_name(tokens[i])) return fail("more than one key");
      return fail("unknown modifier `" + std::string(tokens[i]) + "`");
    }
  }
  if (key_token.empty()) return fail("no key");
  // A throwaway accelerator tests whether the last token is a modifier, so "Ctrl+Shift" is
  // reported as having no key instead of an unknown one.
  Accelerator probe;
  if (apply_modifier(probe, key_token)) return fail("no key");
  auto key = key_name(key_token);
  if (!key) return fail(key.error());
  accelerator.key = std::move(*key);
  return accelerator;
}

}  // namespace nuvri
