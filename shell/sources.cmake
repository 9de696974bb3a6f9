target_sources(nuvri_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/builder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fatal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_app.cpp
  ${CMAKE_CURRENT_LIST_DIR}/shell_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/sized_thread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/window_options.cpp)
target_sources(nuvri_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bridge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/builtin_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/channel_service.cpp)
