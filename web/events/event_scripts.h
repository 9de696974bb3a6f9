#pragma once
// The scripts through which the shell keeps a page's listener registry and
// delivers events to it. Every text that comes from a page or a command goes
// in as a JSON literal, so no event name or payload can end its place early.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace nuvri {

inline constexpr std::string_view kListenerRegistryName = "__internal_unstable_listeners_object_id__";
inline constexpr std::string_view kListenerDispatchName = "__internal_unstable_listeners_function_id__";

// Creates the registry and the event's entry when missing, then records
// {target, handlerId} under the event id (configurable, so it can go again).
std::string listener_registration_script(std::string_view event, std::uint32_t event_id,
                                         std::string_view target_json, std::uint32_t handler_id);
// Removes the record of one listener, if the page still has it.
std::string listener_removal_script(std::string_view event, std::uint32_t event_id);
// Calls the page's dispatch function with {event, payload} and the ids of
// the page's listeners that the event reaches.
std::string event_delivery_script(std::string_view event, std::string_view payload_json,
                                  std::span<const std::uint32_t> event_ids);

}  // namespace nuvri
