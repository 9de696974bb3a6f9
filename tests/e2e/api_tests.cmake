# The page API bundle, events, channels, the app, path and resources
# services and the document-start scripts, in the real engine.
nuvri_e2e_test(nuvri_e2e_api_tests
  api_bundle_test.cpp
  api_events_test.cpp
  api_channel_test.cpp
  api_services_test.cpp
  api_page_scripts_test.cpp)
# Linked with a package kind, as scripts/package links each package's program.
nuvri_e2e_test(nuvri_e2e_api_package_tests BUNDLE_TYPE deb api_package_test.cpp)
