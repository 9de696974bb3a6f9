# Embedded assets, MIME choice and the local scheme. The fixture compresses
# its small tables with the brotli encoder, as the build step does.
target_sources(nuvri_web_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/asset_table_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/local_asset_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/mime_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/local_scheme_test.cpp)
target_link_libraries(nuvri_web_tests PRIVATE PkgConfig::BROTLI)
