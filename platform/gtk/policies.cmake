# What the web view does with a page's requests (navigation, new windows,
# downloads, dialogs, permissions, file inputs) and with drags over it.
target_sources(nuvri_platform_gtk PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/gtk_request_policies.cpp
  ${CMAKE_CURRENT_LIST_DIR}/gtk_drag.cpp)

if(NUVRI_BUILD_TESTS)
  # A second application to drag files from, for the end-to-end tests.
  add_executable(nuvri_drag_source ${CMAKE_CURRENT_LIST_DIR}/testing/drag_source.cpp)
  target_link_libraries(nuvri_drag_source PRIVATE PkgConfig::GTK_WEBKIT nuvri_warnings)
  get_target_property(drag_source_includes PkgConfig::GTK_WEBKIT INTERFACE_INCLUDE_DIRECTORIES)
  target_include_directories(nuvri_drag_source SYSTEM PRIVATE ${drag_source_includes})

  # What the end-to-end tests ask of the toolkit itself (dialogs, where the
  # web view is on the screen), behind a header that names no toolkit type.
  pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)
  add_library(nuvri_gtk_testing STATIC ${CMAKE_CURRENT_LIST_DIR}/testing/gtk_probe.cpp
              ${CMAKE_CURRENT_LIST_DIR}/testing/x11_probe.cpp)
  target_link_libraries(nuvri_gtk_testing PUBLIC nuvri_platform_gtk PkgConfig::X11 PRIVATE PkgConfig::GTK_WEBKIT nuvri_warnings)
  target_include_directories(nuvri_gtk_testing SYSTEM PRIVATE ${drag_source_includes})
endif()
