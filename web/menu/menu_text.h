#pragma once
// Menu texts carry a mnemonic marker: "&" before the letter that selects the
// item from the keyboard, "&&" for a literal "&". Toolkits show them in their
// own ways.
#include <string>
#include <string_view>

namespace nuvri {

// The text as shown where menus have no mnemonics: markers removed, "&&" as "&".
std::string mnemonic_display_text(std::string_view text);

// The text in the underscore convention: the first marker becomes "_",
// later markers are dropped, "&&" becomes "&" and a literal "_" is doubled.
std::string underscore_mnemonic(std::string_view text);

}  // namespace nuvri
