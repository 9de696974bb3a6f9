# Opening URLs and paths with other programs, and revealing files.
target_sources(nuvri_platform_gtk PRIVATE ${CMAKE_CURRENT_LIST_DIR}/gtk_launcher.cpp)
