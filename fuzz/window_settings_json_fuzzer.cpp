// The JSON form of WindowSettings, which a page hands over when it asks for
// a further window. Reading from text and reading from the parsed value must
// agree: the text reader only adds the refusal of repeated keys.
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "settings/window_settings_json.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nuvri;
  using namespace nuvri::fuzz;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto from_text = window_settings_from_json_text(text);
  const auto parsed = nlohmann::json::parse(text, nullptr, false);
  if (parsed.is_discarded()) {
    check(!from_text.has_value(), "text that is not JSON gives no settings");
    check(!from_text.error().empty(), "and says why");
    return 0;
  }
  const auto from_value = window_settings_from_json(parsed);
  if (from_text) {
    check(from_value.has_value(), "settings read from text are read from the value too");
    check(*from_value == *from_text, "and are the same settings");
  } else if (from_value) {
    check(from_text.error().starts_with("duplicate field `"),
          "only a repeated key tells the text from its value: " + from_text.error());
  } else {
    check(!from_value.error().empty(), "a refusal says why");
  }
  return 0;
}
