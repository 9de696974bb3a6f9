# Opening URLs and paths with other programs, and revealing files.
target_sources(nuvri_platform_glib PRIVATE ${CMAKE_CURRENT_LIST_DIR}/glib_launcher.cpp)

# A stand-in file manager on a private session bus, for the end-to-end tests.
if(NUVRI_BUILD_TESTS)
  add_executable(nuvri_fake_file_manager ${CMAKE_CURRENT_LIST_DIR}/testing/fake_file_manager.cpp)
  target_link_libraries(nuvri_fake_file_manager PRIVATE PkgConfig::GLIB nlohmann_json::nlohmann_json nuvri_warnings)
  target_include_directories(nuvri_fake_file_manager SYSTEM PRIVATE ${glib_includes})
endif()
