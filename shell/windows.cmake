# Windows: their lifecycle, their events, their options and the registry.
target_sources(nuvri_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/windows/window_events.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows/window_lifecycle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows/window_options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows/window_registry.cpp)
