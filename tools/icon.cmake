# Every form of the product's icon is made at build time from one vector
# picture, data/icon.svg: the PNG sizes of the bundle's icon list and of the
# desktop's hicolor theme, the .icns and .ico (when their tools are there),
# and the raw pixels of the default window icon, embedded so the program
# decodes no image when it starts.
find_program(NUVRI_RSVG_CONVERT rsvg-convert REQUIRED)
pkg_check_modules(GDK_PIXBUF REQUIRED IMPORTED_TARGET gdk-pixbuf-2.0)

# Known to the whole build: packaging/ installs what is made here.
set(NUVRI_ICON_SOURCE ${PROJECT_SOURCE_DIR}/data/icon.svg CACHE INTERNAL "")
set(NUVRI_ICON_DIR ${CMAKE_BINARY_DIR}/generated/icons CACHE INTERNAL "")
set(NUVRI_ICON_SIZES 16 24 32 48 64 128 256 512 CACHE INTERNAL "")

set(icon_pngs)
foreach(size IN LISTS NUVRI_ICON_SIZES)
  set(png ${NUVRI_ICON_DIR}/${size}x${size}.png)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${NUVRI_ICON_DIR}
    COMMAND ${NUVRI_RSVG_CONVERT} --width ${size} --height ${size} --output ${png} ${NUVRI_ICON_SOURCE}
    DEPENDS ${NUVRI_ICON_SOURCE}
    COMMENT "Rendering the ${size} x ${size} icon"
    VERBATIM)
  list(APPEND icon_pngs ${png})
endforeach()
# The double-density 128 is the 256 under the name the bundle's list gives it.
add_custom_command(
  OUTPUT ${NUVRI_ICON_DIR}/128x128@2x.png
  COMMAND ${CMAKE_COMMAND} -E copy ${NUVRI_ICON_DIR}/256x256.png ${NUVRI_ICON_DIR}/128x128@2x.png
  DEPENDS ${NUVRI_ICON_DIR}/256x256.png
  VERBATIM)
list(APPEND icon_pngs ${NUVRI_ICON_DIR}/128x128@2x.png)

# The macOS and Windows containers.
find_program(NUVRI_PNG2ICNS png2icns REQUIRED)
find_program(NUVRI_ICOTOOL icotool REQUIRED)
set(icon_containers)
block(PROPAGATE icon_containers)
  set(icns_sizes 16 32 48 128 256 512)
  list(TRANSFORM icns_sizes REPLACE "^(.+)$" "${NUVRI_ICON_DIR}/\\1x\\1.png" OUTPUT_VARIABLE icns_inputs)
  add_custom_command(
    OUTPUT ${NUVRI_ICON_DIR}/icon.icns
    COMMAND ${NUVRI_PNG2ICNS} ${NUVRI_ICON_DIR}/icon.icns ${icns_inputs}
    DEPENDS ${icns_inputs}
    COMMENT "Making icon.icns"
    VERBATIM)
  list(APPEND icon_containers ${NUVRI_ICON_DIR}/icon.icns)
  set(ico_sizes 16 24 32 48 64 256)
  list(TRANSFORM ico_sizes REPLACE "^(.+)$" "${NUVRI_ICON_DIR}/\\1x\\1.png" OUTPUT_VARIABLE ico_inputs)
  add_custom_command(
    OUTPUT ${NUVRI_ICON_DIR}/icon.ico
    COMMAND ${NUVRI_ICOTOOL} --create --output=${NUVRI_ICON_DIR}/icon.ico ${ico_inputs}
    DEPENDS ${ico_inputs}
    COMMENT "Making icon.ico"
    VERBATIM)
  list(APPEND icon_containers ${NUVRI_ICON_DIR}/icon.ico)
endblock()
add_custom_target(nuvri_icons ALL DEPENDS ${icon_pngs} ${icon_containers})

add_executable(nuvri_icon_pixels icon_pixels.cpp)
target_link_libraries(nuvri_icon_pixels PRIVATE PkgConfig::GDK_PIXBUF nuvri_warnings)

set(NUVRI_DEFAULT_WINDOW_ICON_RGBA ${CMAKE_BINARY_DIR}/generated/default_window_icon.rgba)
add_custom_command(
  OUTPUT ${NUVRI_DEFAULT_WINDOW_ICON_RGBA}
  # A sanitized build instruments this tool too; what the image library keeps
  # for the process's life is not a leak of the build's.
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0
          $<TARGET_FILE:nuvri_icon_pixels> ${NUVRI_ICON_DIR}/32x32.png ${NUVRI_DEFAULT_WINDOW_ICON_RGBA}
  DEPENDS nuvri_icon_pixels ${NUVRI_ICON_DIR}/32x32.png
  COMMENT "Making the default window icon's pixels"
  VERBATIM)
# Lets a target in another directory wait for the file (generators other than
# Ninja only see a custom command's output inside its own directory).
add_custom_target(nuvri_default_window_icon DEPENDS ${NUVRI_DEFAULT_WINDOW_ICON_RGBA})
