# The shell under load, faults and a hostile page: bursts of calls, late
# replies, a killed web process, floods of malformed input, and the table
# of what a remote page may reach.
nuvri_e2e_test(nuvri_e2e_robustness_tests robustness_load_test.cpp)
target_link_libraries(nuvri_e2e_robustness_tests PRIVATE PkgConfig::BROTLI)
nuvri_e2e_test(nuvri_e2e_security_tests security_table_test.cpp)
nuvri_e2e_test(nuvri_e2e_robustness_stream_tests robustness_events_test.cpp)
