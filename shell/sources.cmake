target_sources(nuvri_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/runtime/builder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runtime/fatal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/opener_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runtime/shell_app.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runtime/shell_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runtime/sized_thread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows/window_events.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows/window_lifecycle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows/window_options.cpp
  ${CMAKE_CURRENT_LIST_DIR}/windows/window_registry.cpp)
target_sources(nuvri_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bridge/bridge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bridge/builtin_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bridge/dispatched_calls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/channel_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/app_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/event_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/image_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/menu_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/path_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/resources_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/webview_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/window_service.cpp)

# Further concerns, one fragment each.
include(${CMAKE_CURRENT_LIST_DIR}/services.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/opener.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/menu.cmake)
