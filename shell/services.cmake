# Events, channels and what the built-in services need beyond their factories.
target_sources(nuvri_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/events/page_channel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/events/event_emitter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/events/event_registry.cpp)
target_sources(nuvri_shell PRIVATE ${CMAKE_CURRENT_LIST_DIR}/services/path_operations.cpp)

# What the app service reports: the shell's own version. How the program was
# packaged comes with the application context (app/CMakeLists.txt).
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/services/app_service.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  "NUVRI_SHELL_VERSION=\"${PROJECT_VERSION}\"")
target_sources(nuvri_shell PRIVATE ${CMAKE_CURRENT_LIST_DIR}/events/page_script_queue.cpp)
