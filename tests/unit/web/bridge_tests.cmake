target_sources(nuvri_web_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/bridge_reply_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/bridge_invoke_key_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ipc_scheme_endpoint_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ipc_message_endpoint_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/args_command_args_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/channel_store_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/greet_command_test.cpp
  ${PROJECT_SOURCE_DIR}/app/command_handler.cpp)
