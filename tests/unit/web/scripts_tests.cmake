# Rendering and ordering of the injected page scripts. What the scripts do is
# tested in a real web view by the end-to-end tests.
target_sources(nuvri_web_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/scripts/page_scripts_test.cpp)
