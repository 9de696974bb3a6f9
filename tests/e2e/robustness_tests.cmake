# The shell under load, faults and a hostile page: bursts of calls, late
# replies, a killed web process, floods of malformed input, and the table
# of what a remote page may reach, and calls judged by their own document.
nuvri_e2e_test(nuvri_e2e_robustness_tests robustness_load_test.cpp)
target_link_libraries(nuvri_e2e_robustness_tests PRIVATE PkgConfig::BROTLI)
nuvri_e2e_test(nuvri_e2e_security_tests security_table_test.cpp)
# Calls judged by the document that made them, against the opener's launch
# recorder (freedesktop launchers faked on PATH: the GTK backend only).
if(NUVRI_BACKEND STREQUAL "gtk")
  nuvri_e2e_test(nuvri_e2e_security_sender_tests security_sender_test.cpp opener_environment.cpp)
  target_link_libraries(nuvri_e2e_security_sender_tests PRIVATE PkgConfig::BROTLI)
  add_dependencies(nuvri_e2e_security_sender_tests nuvri_fake_file_manager)
  target_compile_definitions(nuvri_e2e_security_sender_tests PRIVATE
    NUVRI_FAKE_FILE_MANAGER="$<TARGET_FILE:nuvri_fake_file_manager>")
endif()
nuvri_e2e_test(nuvri_e2e_robustness_stream_tests robustness_events_test.cpp)
# The page side of the document identity for engines that report the sending
# frame of a posted message: the document-start script and the evaluation
# texts, in a bare WebKitGTK view whose script message handler stands in for
# that engine's. Its source is toolkit code, so it lives with the GTK backend.
if(NUVRI_BACKEND STREQUAL "gtk")
  # Beside it, the GTK backend's own web-process extension delivering
  # replies, loaded into a bare view; the backend's web view evaluating into
  # one document with the extension loaded; and what the engine lets a page's
  # fetch of a custom scheme reach by the page's origin.
  nuvri_e2e_test(nuvri_e2e_security_identity_tests
                 ${PROJECT_SOURCE_DIR}/platform/gtk/testing/document_identity_test.cpp
                 ${PROJECT_SOURCE_DIR}/platform/gtk/testing/extension_reply_test.cpp
                 ${PROJECT_SOURCE_DIR}/platform/gtk/testing/webview_document_test.cpp
                 ${PROJECT_SOURCE_DIR}/platform/gtk/testing/scheme_origins_test.cpp)
  target_link_libraries(nuvri_e2e_security_identity_tests PRIVATE nuvri_platform_common PkgConfig::GTK_WEBKIT)
  target_compile_definitions(nuvri_e2e_security_identity_tests PRIVATE
    "NUVRI_TEST_WEB_PROCESS_DIR=\"$<TARGET_FILE_DIR:nuvri_web_process>\"")
  add_dependencies(nuvri_e2e_security_identity_tests nuvri_web_process)
endif()
