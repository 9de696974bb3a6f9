# The bridge in the real engine: invoke from local and remote pages, the
# "ipc" scheme endpoint and the invoke key, the local scheme, the demo page;
# and, in a second program, the message-posting transport.
nuvri_e2e_test(nuvri_e2e_bridge_tests bridge_invoke_test.cpp bridge_endpoint_test.cpp bridge_local_scheme_test.cpp
               bridge_demo_test.cpp)
nuvri_embed(nuvri_e2e_bridge_tests SYMBOL login_html INPUT ${PROJECT_SOURCE_DIR}/demo/login.html)

nuvri_e2e_test(nuvri_e2e_bridge_posting_tests bridge_fallback_test.cpp)
# Its fixture pages are stored brotli-compressed, as the embedded ones are.
target_link_libraries(nuvri_e2e_bridge_posting_tests PRIVATE PkgConfig::BROTLI)

# A call sent again by message posting after its fetch failed runs once.
nuvri_e2e_test(nuvri_e2e_bridge_once_tests bridge_once_test.cpp)
