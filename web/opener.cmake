# The opener's portable half: its scope and decisions, its targets on the way
# to the operating system, and its two page scripts (link clicks, page API).
target_sources(nuvri_web PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/opener/opener_scope.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/opener/opener_targets.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/opener/opener_link_click.cpp)
foreach(script opener_api opener_link_click)
  nuvri_embed(nuvri_web SYMBOL ${script}_js INPUT ${PROJECT_SOURCE_DIR}/web/scripts/${script}.js)
endforeach()
