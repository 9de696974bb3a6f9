# The page API bundle (window.__SHELL__): the namespace files under
# scripts/api/ put together into one script at build time and compiled in.
# The order and the rules the files follow are written at the top of
# scripts/api/prologue.js. Run with -P, this same file does the assembling.
set(nuvri_api_namespaces channel_calls core dpi event labelled_events path app mocks image window webview webview_window menu tray)

if(CMAKE_SCRIPT_MODE_FILE)
  # cmake -DAPI_DIR=<scripts/api> -DOUTPUT=<bundle.js> -P api.cmake
  file(READ ${API_DIR}/prologue.js bundle)
  foreach(namespace IN LISTS nuvri_api_namespaces)
    file(READ ${API_DIR}/${namespace}.js part)
    string(APPEND bundle "\n// ---- ${namespace}.js\n" "${part}")
  endforeach()
  file(READ ${API_DIR}/epilogue.js epilogue)
  string(APPEND bundle "\n" "${epilogue}")
  file(WRITE ${OUTPUT} "${bundle}")
  return()
endif()

# Globbed with CONFIGURE_DEPENDS, so a namespace file added later is picked
# up by the next build without a manual re-run of CMake.
file(GLOB nuvri_api_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/scripts/api/*.js)
set(nuvri_page_api_js ${CMAKE_CURRENT_BINARY_DIR}/page_api.js)
add_custom_command(
  OUTPUT ${nuvri_page_api_js}
  COMMAND ${CMAKE_COMMAND} -DAPI_DIR=${CMAKE_CURRENT_SOURCE_DIR}/scripts/api -DOUTPUT=${nuvri_page_api_js}
          -P ${CMAKE_CURRENT_LIST_FILE}
  DEPENDS ${nuvri_api_sources} ${CMAKE_CURRENT_LIST_FILE}
  COMMENT "Assembling the page API bundle"
  VERBATIM)
nuvri_embed(nuvri_web SYMBOL page_api_js INPUT ${nuvri_page_api_js})
