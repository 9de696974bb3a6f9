# The default window icon is rendered at build time and embedded as raw
# pixels, so the program decodes no image when it starts.
add_executable(nuvri_icon_pixels icon_pixels.cpp)
target_link_libraries(nuvri_icon_pixels PRIVATE nuvri_warnings)

set(NUVRI_DEFAULT_WINDOW_ICON_RGBA ${CMAKE_BINARY_DIR}/generated/default_window_icon.rgba)
add_custom_command(
  OUTPUT ${NUVRI_DEFAULT_WINDOW_ICON_RGBA}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND nuvri_icon_pixels ${NUVRI_DEFAULT_WINDOW_ICON_RGBA}
  DEPENDS nuvri_icon_pixels
  COMMENT "Rendering the default window icon"
  VERBATIM)
# Lets a target in another directory wait for the file (generators other than
# Ninja only see a custom command's output inside its own directory).
add_custom_target(nuvri_default_window_icon DEPENDS ${NUVRI_DEFAULT_WINDOW_ICON_RGBA})
