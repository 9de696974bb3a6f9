# The page-call bridge: call and reply values, the two transports' endpoints,
# the invoke key, argument reading and the channel data store.
target_sources(nuvri_web PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/ipc_scheme_endpoint.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/ipc_message_endpoint.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/invoke_key.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/command_args.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/channel_store.cpp)
