# The web-process extension: loaded by the engine into each of its web
# processes, which are not built with the sanitizers, so it never is either.
# It lives in a folder of its own, the one the engine is told to load from.
pkg_check_modules(WEB_EXTENSION REQUIRED IMPORTED_TARGET webkit2gtk-web-extension-4.1)
set(NUVRI_WEB_PROCESS_DIR ${PROJECT_BINARY_DIR}/quillmark-nuvri/web-process)
set(NUVRI_WEB_PROCESS_INSTALL_DIR lib/quillmark-nuvri/web-process)

add_library(nuvri_web_process MODULE ${CMAKE_CURRENT_LIST_DIR}/web_process/extension.cpp)
set_target_properties(nuvri_web_process PROPERTIES
  PREFIX lib
  OUTPUT_NAME nuvri-web-process
  LIBRARY_OUTPUT_DIRECTORY ${NUVRI_WEB_PROCESS_DIR})
nuvri_unsanitized(nuvri_web_process)
target_link_libraries(nuvri_web_process PRIVATE PkgConfig::WEB_EXTENSION nuvri_warnings)
get_target_property(web_extension_includes PkgConfig::WEB_EXTENSION INTERFACE_INCLUDE_DIRECTORIES)
target_include_directories(nuvri_web_process SYSTEM PRIVATE ${web_extension_includes})
# The GLib handles it shares with the GTK backend (platform/glib/gobject_ptr.h).
target_include_directories(nuvri_web_process PRIVATE ${PROJECT_SOURCE_DIR})
# Shared by every package kind, as the desktop data is.
install(TARGETS nuvri_web_process LIBRARY DESTINATION ${NUVRI_WEB_PROCESS_INSTALL_DIR} COMPONENT data)

# Where the shell finds it: beside the build tree's programs, or relative to
# an installed program.
target_sources(nuvri_platform_gtk PRIVATE ${CMAKE_CURRENT_LIST_DIR}/gtk_web_process_module.cpp)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/gtk_web_process_module.cpp APPEND PROPERTY COMPILE_DEFINITIONS
  "NUVRI_BUILD_TREE=\"${PROJECT_BINARY_DIR}\""
  "NUVRI_BUILD_WEB_PROCESS_DIR=\"${NUVRI_WEB_PROCESS_DIR}\""
  "NUVRI_INSTALLED_WEB_PROCESS_DIR=\"${NUVRI_WEB_PROCESS_INSTALL_DIR}\"")
# Programs that make a desktop need the module built.
add_dependencies(nuvri_platform_gtk nuvri_web_process)
