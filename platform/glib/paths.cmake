# The standard directories, as GLib reads the XDG base and user directories.
target_sources(nuvri_platform_glib PRIVATE ${CMAKE_CURRENT_LIST_DIR}/glib_paths.cpp)
