#pragma once
// The JSON form of WindowSettings: the object a page passes when it asks for a
// further window. Every key is optional and takes the record's default; keys
// with an upper-case letter also have a lower-case hyphenated alias
// ("minWidth" / "min-width"), and an alias counts as the same key. Unknown
// keys, repeated keys and values of the wrong type are errors; a JSON integer
// is taken where a float is expected.
#include <expected>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "settings/window_settings.h"

namespace nuvri {

// From an already parsed value. A key repeated verbatim cannot be seen here
// (the JSON reader keeps only the last one); an alias next to its canonical
// name can, and is refused.
std::expected<WindowSettings, std::string> window_settings_from_json(const nlohmann::json& value);

// From JSON text, refusing a key given twice in any object of the text.
std::expected<WindowSettings, std::string> window_settings_from_json_text(std::string_view text);

}  // namespace nuvri
