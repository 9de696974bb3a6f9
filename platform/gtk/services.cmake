# Toolkit pieces behind the built-in services.
target_sources(nuvri_platform_gtk PRIVATE ${CMAKE_CURRENT_LIST_DIR}/gtk_image_decoder.cpp)
