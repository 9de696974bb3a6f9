target_sources(nuvri_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/builder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fatal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/opener_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_app.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sized_thread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_events.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_lifecycle.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_options.cpp)
target_sources(nuvri_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bridge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/builtin_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/channel_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/app_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/event_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/image_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/menu_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/path_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/resources_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/webview_service.cpp
  ${CMAKE_CURRENT_LIST_DIR}/services/window_service.cpp)

# Further concerns, one fragment each.
include(${CMAKE_CURRENT_LIST_DIR}/services.cmake OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/opener.cmake OPTIONAL)
include(${CMAKE_CURRENT_LIST_DIR}/menu.cmake OPTIONAL)
