// The argument reader every command goes through: any body a page can send
// (a JSON value or raw bytes), any key, read as each argument type commands
// use. A read either gives the value the JSON holds or one of the fixed
// error texts, and never throws.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "web/bridge/command_args.h"

namespace nuvri::fuzz {
namespace {

using json = nlohmann::json;

// Compares read_arg and read_optional_arg with answers worked out from the JSON itself.
// LLVMFuzzerTestOneInput cuts the input into a command name, a key and a body, looks the key up on
// its own, and hands all of it to a Probe, which reads the same argument as one type after
// another. For each type, fits says whether the read must succeed and same whether the value came
// through unchanged; a broken expectation aborts through check. The Probe holds references and a
// pointer into the body, so the body must stay in place and unmodified while it is used.
struct Probe {
  const std::string& command;
  const std::string& key;
  const BridgeBody& body;
  // The value under the key, when the body is a JSON object that has it.
  const json* value;

  // `fits` says whether the value is one a T can hold; `same` compares what
  // was read with the JSON.
  template <typename T, typename Fits, typename Same>
  void read(Fits fits, Same same) const {
    const auto result = read_arg<T>(command, key, body);
    // Tested before value, because a byte body leaves value null as well and would otherwise be
    // expected to give the missing-key text.
    if (std::holds_alternative<RawBytes>(body)) {
      check(!result && result.error() == bytes_payload_error(command, key), "a byte body has no keyed arguments");
      return;
    }
    if (value == nullptr) {
      check(!result && result.error() == missing_key_error(command, key), "an absent key is missing");
      return;
    }
    if (!fits(*value)) {
      check(!result, "a value of another shape is refused");
      const std::string prefix = "invalid args `" + key + "` for command `" + command + "`: ";
      check(result.error().starts_with(prefix + "invalid type: ") || result.error().starts_with(prefix + "invalid value: "),
            "in the fixed words: " + result.error());
      return;
    }
    check(result.has_value(), "a value of the right shape is read");
    check(same(*result, *value), "as the value it is");
  }

  // The optional form: absent and null read as nothing.
  template <typename T, typename Fits, typename Same>
  void read_optional(Fits fits, Same same) const {
    const auto result = read_optional_arg<T>(command, key, body);
    if (std::holds_alternative<RawBytes>(body)) {
      check(!result && result.error() == bytes_payload_error(command, key), "a byte body has no keyed arguments");
      return;
    }
    if (value == nullptr || value->is_null()) {
      check(result && !result->has_value(), "absent or null is nothing");
      return;
    }
    // Null has been dealt with above, so here success must coincide with fits. The inner optional
    // is then dereferenced as well, hence the two stars.
    check(result.has_value() == fits(*value), "an optional reads what the plain form reads");
    if (result) check(same(**result, *value), "as the value it is");
  }
};

template <typename T>
bool integer_fits(const json& value) {
  // Unsigned storage is tested first because is_number_integer is true for it too, and reading a
  // value above the int64_t maximum as signed would change it. A float such as 1.0 fits no integer
  // type.
  if (value.is_number_unsigned()) return value.get<std::uint64_t>() <= std::numeric_limits<T>::max();
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if constexpr (std::is_signed_v<T>) {
      return number >= std::numeric_limits<T>::min() && number <= std::numeric_limits<T>::max();
    } else {
      // The sign is tested before the cast: for uint64_t, -1 would turn into 18446744073709551615,
      // which is the maximum, and would pass.
      return number >= 0 && static_cast<std::uint64_t>(number) <= std::numeric_limits<T>::max();
    }
  }
  return false;
}

template <typename T>
void read_integer(const Probe& probe) {
  const auto same = [](T read, const json& value) { return json(read) == value; };
  probe.read<T>(integer_fits<T>, same);
  probe.read_optional<T>(integer_fits<T>, same);
}

}  // namespace
}  // namespace nuvri::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace nuvri;
  using namespace nuvri::fuzz;
  FuzzedDataProvider in(data, size);
  const std::string command = in.ConsumeRandomLengthString(24);
  const std::string key = in.ConsumeRandomLengthString(16);
  // One value in sixteen gives a raw body. An exhausted provider returns the low end of the range,
  // 0, so empty input exercises an empty byte body.
  const bool raw = in.ConsumeIntegralInRange<int>(0, 15) == 0;
  const std::string rest = in.ConsumeRemainingBytesAsString();

  BridgeBody body;
  if (raw) {
    body = bytes_of(rest);
  } else {
    json parsed = json::parse(rest, nullptr, false);
    if (parsed.is_discarded()) return 0;
    body = std::move(parsed);
  }
  // Looked up only after the parsed value has moved into body, as the pointer must refer to what
  // body holds. An array or a scalar leaves it null, and the key then counts as absent.
  const json* value = nullptr;
  if (const auto* object = std::get_if<json>(&body); object != nullptr && object->is_object()) {
    if (const auto it = object->find(key); it != object->end()) value = &*it;
  }
  const Probe probe{command, key, body, value};

  const auto is = [](bool (json::*test)() const noexcept) { return [test](const json& v) { return (v.*test)(); }; };
  probe.read<std::string>(is(&json::is_string), [](const std::string& read, const json& v) { return json(read) == v; });
  probe.read_optional<std::string>(is(&json::is_string), [](const std::string& read, const json& v) { return json(read) == v; });
  probe.read<bool>(is(&json::is_boolean), [](bool read, const json& v) { return read == v.get<bool>(); });
  probe.read<double>(is(&json::is_number), [](double read, const json& v) { return read == v.get<double>(); });
  read_integer<std::uint8_t>(probe);
  read_integer<std::int8_t>(probe);
  read_integer<std::uint16_t>(probe);
  read_integer<std::int32_t>(probe);
  read_integer<std::uint32_t>(probe);
  read_integer<std::int64_t>(probe);
  read_integer<std::uint64_t>(probe);
  probe.read<json>([](const json&) { return true; }, [](const json& read, const json& v) { return read == v; });
  probe.read<json::object_t>(is(&json::is_object), [](const json::object_t& read, const json& v) { return json(read) == v; });
  const auto strings = [](const json& v) {
    return v.is_array() && std::ranges::all_of(v, [](const json& item) { return item.is_string(); });
  };
  probe.read<std::vector<std::string>>(strings, [](const std::vector<std::string>& read, const json& v) {
    return json(read) == v;
  });
  // An empty array fits, as all_of holds for no items; [1, 255] fits and [1, 256] does not. This
  // is a JSON array of numbers, distinct from the raw byte body, which is refused for every type.
  const auto bytes = [](const json& v) { return v.is_array() && std::ranges::all_of(v, integer_fits<std::uint8_t>); };
  probe.read<std::vector<std::uint8_t>>(bytes, [](const std::vector<std::uint8_t>& read, const json& v) {
    return read.size() == v.size() && std::ranges::equal(read, v, [](std::uint8_t b, const json& item) { return item == b; });
  });
  return 0;
}
