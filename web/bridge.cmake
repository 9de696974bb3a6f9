# The page-call bridge: call and reply values, the two transports' endpoints,
# the document a scheme call belongs to, the invoke key and argument reading.
target_sources(nuvri_web PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/bridge/call_document.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/bridge/ipc_scheme_endpoint.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/bridge/ipc_message_endpoint.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/bridge/invoke_key.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/bridge/command_args.cpp)
