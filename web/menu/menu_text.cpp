#include "web/menu/menu_text.h"

namespace nuvri {
namespace {

// Walks the stored text once; `on_marker` says what the marker before a
// letter turns into, given whether it is the first one.
template <typename OnMarker>
std::string convert(std::string_view text, bool double_underscores, OnMarker on_marker) {
  std::string out;
  out.reserve(text.size() + 2);
  bool marked = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '&' && i + 1 < text.size()) {
      if (text[i + 1] == '&') {
        out += '&';
      } else {
        out += on_marker(!marked);
        marked = true;
        continue;  // the letter itself follows as an ordinary character
      }
      ++i;
    } else if (c == '_' && double_underscores) {
      out += "__";
    } else {
      out += c;  // a lone "&" at the end stays as it is
    }
  }
  return out;
}

}  // namespace

std::string mnemonic_display_text(std::string_view text) {
  return convert(text, false, [](bool) { return std::string_view(); });
}

std::string underscore_mnemonic(std::string_view text) {
  return convert(text, true, [](bool first) { return first ? std::string_view("_") : std::string_view(); });
}

}  // namespace nuvri
