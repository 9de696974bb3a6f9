# The window, webview and image services, their page API, drag regions and
# print, in the real engine.
nuvri_e2e_test(nuvri_e2e_window_api_tests
  window_api_support.cpp
  window_api_services_test.cpp
  window_api_page_test.cpp
  window_api_namespaces_test.cpp)
# Real pointer input and window changes: other programs' windows and
# pointer moves on the shared display would get in the way, so it runs alone.
nuvri_e2e_test(nuvri_e2e_window_api_input_tests
  window_api_support.cpp
  window_api_input_test.cpp)
set_tests_properties(nuvri_e2e_window_api_input_tests PROPERTIES RUN_SERIAL TRUE)
