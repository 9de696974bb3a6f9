target_sources(nuvri_web_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/bridge/bridge_reply_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/bridge/bridge_invoke_key_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/bridge/ipc_scheme_endpoint_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/bridge/ipc_message_endpoint_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/bridge/args_command_args_test.cpp)
