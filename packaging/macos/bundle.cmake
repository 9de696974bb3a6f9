# The macOS application bundle, "<product name>.app":
#   Contents/Info.plist               written from the compiled-in settings (info_plist.cpp)
#   Contents/MacOS/quillmark-windows  the program, linked to report the package kind "app"
#   Contents/Frameworks/*.dylib       (macOS) the libraries it loads from outside the system
#   Contents/Resources/icon.icns      the settings' .icns icon, made by tools/icon.cmake
# It is put together file by file rather than with MACOSX_BUNDLE, which names
# the bundle after its executable: the bundle carries the product's name and
# the executable keeps the program's. Every system assembles it, so its
# property list and layout are checked where the tests run
# (tests/packaging/); macOS also copies the libraries in, signs it and
# installs it, and scripts/package packs it into the .dmg (make_dmg.sh).
add_library(nuvri_info_plist STATIC ${CMAKE_CURRENT_LIST_DIR}/info_plist.cpp)
target_link_libraries(nuvri_info_plist PUBLIC nuvri_settings PRIVATE nuvri_warnings)
add_executable(nuvri_make_info_plist ${CMAKE_CURRENT_LIST_DIR}/make_info_plist.cpp)
target_link_libraries(nuvri_make_info_plist PRIVATE nuvri_info_plist nuvri_warnings)

# Known to the whole build: the tests check what is assembled here.
set(NUVRI_APP_BUNDLE "${CMAKE_CURRENT_BINARY_DIR}/macos/${NUVRI_PRODUCT_NAME}.app" CACHE INTERNAL "")
set(contents "${NUVRI_APP_BUNDLE}/Contents")
# The .icns entry of the settings' icon list, under its own file name;
# nuvri_make_info_plist refuses a name the list does not hold.
set(bundle_icon icon.icns)

if(APPLE)
  set(on_macos_only_all ALL)
  set(on_others_excluded)
else()
  set(on_macos_only_all)
  set(on_others_excluded EXCLUDE_FROM_ALL)
endif()

add_executable(quillmark-windows-app ${on_others_excluded} ${PROJECT_SOURCE_DIR}/app/main.cpp)
target_link_libraries(quillmark-windows-app PRIVATE nuvri_app nuvri_warnings)
nuvri_service_origin(quillmark-windows-app "${NUVRI_SERVICE_ORIGIN}" BUNDLE_TYPE app)
set_target_properties(quillmark-windows-app PROPERTIES OUTPUT_NAME ${NUVRI_PROGRAM}
                      RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/macos/program)

set(bundle_files "${contents}/Info.plist" "${contents}/MacOS/${NUVRI_PROGRAM}" "${contents}/Resources/${bundle_icon}")
add_custom_command(
  OUTPUT "${contents}/Info.plist"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${contents}"
  COMMAND nuvri_make_info_plist "${NUVRI_SERVICE_ORIGIN}" ${NUVRI_PROGRAM} ${bundle_icon} "${contents}/Info.plist"
          ${CMAKE_OSX_DEPLOYMENT_TARGET}
  DEPENDS nuvri_make_info_plist
  COMMENT "Writing the bundle's Info.plist"
  VERBATIM)
set(bundle_libraries)
if(APPLE)
  # The libraries the program loads from outside the system (Homebrew's
  # uriparser and brotli) go into Contents/Frameworks under names the
  # executable finds there, so the bundle starts on a Mac without them.
  # It works on the fresh copy of the executable made just before it.
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  set(bundle_libraries COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/bundle_libraries.py
                               "${NUVRI_APP_BUNDLE}" ${NUVRI_PROGRAM})
  # Room in the executable's header for the run path and the new names.
  target_link_options(quillmark-windows-app PRIVATE LINKER:-headerpad_max_install_names)
endif()
add_custom_command(
  OUTPUT "${contents}/MacOS/${NUVRI_PROGRAM}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${contents}/MacOS"
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:quillmark-windows-app> "${contents}/MacOS/${NUVRI_PROGRAM}"
  ${bundle_libraries}
  DEPENDS quillmark-windows-app ${CMAKE_CURRENT_LIST_DIR}/bundle_libraries.py ${CMAKE_CURRENT_LIST_DIR}/linkage.py
  VERBATIM)
add_custom_command(
  OUTPUT "${contents}/Resources/${bundle_icon}"
  COMMAND ${CMAKE_COMMAND} -E make_directory "${contents}/Resources"
  COMMAND ${CMAKE_COMMAND} -E copy ${NUVRI_ICON_DIR}/icon.icns "${contents}/Resources/${bundle_icon}"
  DEPENDS ${NUVRI_ICON_DIR}/icon.icns
  VERBATIM)

set(bundle_outputs ${bundle_files})
if(APPLE)
  # An ad-hoc signature over the whole bundle seals the property list, the
  # icon and the copied libraries together with the program. Apple silicon
  # runs no unsigned code, the signature the linker gives the executable
  # covers it alone, and install_name_tool's changes break it anyway. A
  # release is signed again with a Developer ID (.github/workflows/macos.yml).
  set(signed_stamp ${CMAKE_CURRENT_BINARY_DIR}/macos/bundle-signed.stamp)
  add_custom_command(
    OUTPUT ${signed_stamp}
    # The property list claims no system older than the copied libraries.
    COMMAND ${Python3_EXECUTABLE} ${CMAKE_CURRENT_LIST_DIR}/claim_minimum_systems.py "${NUVRI_APP_BUNDLE}"
    COMMAND ${CMAKE_CURRENT_LIST_DIR}/sign_bundle.sh "${NUVRI_APP_BUNDLE}" -
    COMMAND ${CMAKE_COMMAND} -E touch ${signed_stamp}
    DEPENDS ${bundle_files} ${CMAKE_CURRENT_LIST_DIR}/sign_bundle.sh ${CMAKE_CURRENT_LIST_DIR}/claim_minimum_systems.py
    COMMENT "Signing ${NUVRI_PRODUCT_NAME}.app (ad hoc)"
    VERBATIM)
  list(APPEND bundle_outputs ${signed_stamp})
endif()
add_custom_target(nuvri_app_bundle ${on_macos_only_all} DEPENDS ${bundle_outputs})
# Other generators than Ninja see another directory's custom command output
# only through its target.
add_dependencies(nuvri_app_bundle nuvri_icons)

if(APPLE)
  # `cmake --install` puts the bundle under the prefix. The .dmg is made from
  # the bundle by make_dmg.sh (scripts/package), the same step that packs
  # the universal bundle of a release.
  install(DIRECTORY "${NUVRI_APP_BUNDLE}" DESTINATION . USE_SOURCE_PERMISSIONS COMPONENT app)
endif()
