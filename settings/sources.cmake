target_sources(nuvri_settings PRIVATE
  app_settings.cpp
  default_icon.cpp
  package_identity.cpp
  semver.cpp
  window_settings.cpp
  window_settings_json.cpp)

# Rendered by tools/icon.cmake, which is processed before this directory.
nuvri_embed(nuvri_settings SYMBOL default_window_icon_rgba
  INPUT ${CMAKE_BINARY_DIR}/generated/default_window_icon.rgba)
add_dependencies(nuvri_settings nuvri_default_window_icon)
