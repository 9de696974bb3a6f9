target_sources(nuvri_web_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/bridge/bridge_call_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/bridge/call_document_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/bridge/invoke_key_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/bridge/ipc_scheme_endpoint_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/bridge/ipc_message_endpoint_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/bridge/command_args_test.cpp)
