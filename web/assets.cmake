# The embedded page set: each asset is compressed into the build tree and its
# brotli stream compiled into nuvri_web, so the program reads no file at run time.
set(nuvri_index_html_br ${CMAKE_CURRENT_BINARY_DIR}/assets/index.html.br)
add_custom_command(
  OUTPUT ${nuvri_index_html_br}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/assets
  COMMAND nuvri_compress_asset ${CMAKE_CURRENT_SOURCE_DIR}/assets/index.html ${nuvri_index_html_br}
  DEPENDS nuvri_compress_asset ${CMAKE_CURRENT_SOURCE_DIR}/assets/index.html
  COMMENT "Compressing assets/index.html"
  VERBATIM)
nuvri_embed(nuvri_web SYMBOL index_html_br INPUT ${nuvri_index_html_br})

target_sources(nuvri_web PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/asset_table.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/mime.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/local_asset.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/local_scheme.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/assets/text_decoding.cpp)
