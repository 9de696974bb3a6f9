target_sources(nuvri_web_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/opener/opener_scope_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/opener/opener_targets_test.cpp)
