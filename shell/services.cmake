# Events, channels and what the built-in services need beyond their factories.
target_sources(nuvri_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/channel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event_emitter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/event_registry.cpp)
target_sources(nuvri_shell PRIVATE ${CMAKE_CURRENT_LIST_DIR}/services/path_operations.cpp)

# What the app service reports: the shell's own version, and how the program
# was packaged (empty for a plain build, which pages see as null).
set(NUVRI_BUNDLE_TYPE "" CACHE STRING "Package kind the build is made for: empty, deb, rpm, appimage, app or dmg")
set_property(CACHE NUVRI_BUNDLE_TYPE PROPERTY STRINGS "" deb rpm appimage app dmg)
if(NOT NUVRI_BUNDLE_TYPE STREQUAL "" AND NOT NUVRI_BUNDLE_TYPE MATCHES "^(deb|rpm|appimage|app|dmg)$")
  message(FATAL_ERROR "NUVRI_BUNDLE_TYPE must be empty or one of deb, rpm, appimage, app, dmg")
endif()
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/services/app_service.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  "NUVRI_SHELL_VERSION=\"${PROJECT_VERSION}\"" "NUVRI_BUNDLE_TYPE=\"${NUVRI_BUNDLE_TYPE}\"")
target_sources(nuvri_shell PRIVATE ${CMAKE_CURRENT_LIST_DIR}/page_script_queue.cpp)
