# Opening URLs and paths with other programs, and revealing files.
target_sources(nuvri_platform_gtk PRIVATE ${CMAKE_CURRENT_LIST_DIR}/gtk_launcher.cpp)

# A stand-in file manager on a private session bus, for the end-to-end tests.
if(NUVRI_BUILD_TESTS)
  pkg_check_modules(GIO REQUIRED IMPORTED_TARGET gio-2.0)
  add_executable(nuvri_fake_file_manager ${CMAKE_CURRENT_LIST_DIR}/testing/fake_file_manager.cpp)
  target_link_libraries(nuvri_fake_file_manager PRIVATE PkgConfig::GIO nlohmann_json::nlohmann_json nuvri_warnings)
  get_target_property(gio_includes PkgConfig::GIO INTERFACE_INCLUDE_DIRECTORIES)
  target_include_directories(nuvri_fake_file_manager SYSTEM PRIVATE ${gio_includes})
endif()
