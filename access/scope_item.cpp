/*
 * Checks floating-point scope values on creation and converts scope values to JSON. The conversion
 * visits the stored variant and recurses through lists and maps, building a separate JSON tree.
 */
#include "access/scope_item.h"

#include <cmath>

namespace nuvri {

std::expected<ScopeItem, std::string> ScopeItem::real(double value) {
  if (!std::isfinite(value)) return std::unexpected(std::string("scope numbers must be finite"));
  return ScopeItem{Value{value}};
}

nlohmann::json to_json(const ScopeItem& item) {
  struct Converter {
    nlohmann::json operator()(std::nullptr_t) const { return nullptr; }
    nlohmann::json operator()(bool value) const { return value; }
    nlohmann::json operator()(std::int64_t value) const {
      // The library tags signed and unsigned integers differently, so 5 is stored as unsigned and
      // -5 as signed.
      if (value >= 0) return static_cast<std::uint64_t>(value);
      return value;
    }
    nlohmann::json operator()(double value) const { return value; }
    nlohmann::json operator()(const std::string& value) const { return value; }
    nlohmann::json operator()(const ScopeItem::List& items) const {
      // Starting from an explicit array keeps an empty list as [] instead of null; the map case
      // does the same with {}.
      nlohmann::json result = nlohmann::json::array();
      for (const ScopeItem& element : items) result.push_back(to_json(element));
      return result;
    }
    nlohmann::json operator()(const ScopeItem::Map& members) const {
      nlohmann::json result = nlohmann::json::object();
      for (const auto& [key, member] : members) result[key] = to_json(member);
      return result;
    }
  };
  return std::visit(Converter{}, item.value());
}

}  // namespace nuvri
