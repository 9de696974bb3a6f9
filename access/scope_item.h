#pragma once
// One scope value as the permission catalogue stores it. Services never see
// this type: they read their scope entries from its JSON form.
#include <cstdint>
#include <expected>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace nuvri {

class ScopeItem {
 public:
  using List = std::vector<ScopeItem>;
  using Map = std::map<std::string, ScopeItem, std::less<>>;
  // Numbers are kept as written: an integer stays an integer so that a
  // service reading an unsigned field does not see a rounded double.
  using Value = std::variant<std::nullptr_t, bool, std::int64_t, double, std::string, List, Map>;

  ScopeItem() : value_(nullptr) {}
  static ScopeItem null() { return ScopeItem{}; }
  static ScopeItem boolean(bool value) { return ScopeItem{Value{value}}; }
  static ScopeItem integer(std::int64_t value) { return ScopeItem{Value{value}}; }
  // Only finite numbers are scope values; NaN and infinities have no JSON form.
  static std::expected<ScopeItem, std::string> real(double value);
  static ScopeItem text(std::string value) { return ScopeItem{Value{std::move(value)}}; }
  static ScopeItem list(List items) { return ScopeItem{Value{std::move(items)}}; }
  static ScopeItem map(Map members) { return ScopeItem{Value{std::move(members)}}; }

  const Value& value() const { return value_; }

  friend bool operator==(const ScopeItem&, const ScopeItem&) = default;

 private:
  explicit ScopeItem(Value value) : value_(std::move(value)) {}
  Value value_;
};

// The one-to-one JSON form: non-negative integers become unsigned JSON
// numbers, negative ones signed, maps objects with the same keys.
nlohmann::json to_json(const ScopeItem& item);

}  // namespace nuvri
