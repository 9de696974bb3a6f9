# The page scripts of the window and web view services: drag regions and the
# print replacement, compiled in as text.
nuvri_embed(nuvri_web SYMBOL drag_region_js INPUT ${PROJECT_SOURCE_DIR}/web/scripts/drag_region.js)
nuvri_embed(nuvri_web SYMBOL print_js INPUT ${PROJECT_SOURCE_DIR}/web/scripts/print.js)
