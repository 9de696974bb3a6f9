# The bridge: dispatch of page calls, the built-in services' registration,
# and the calls dispatched per document.
target_sources(nuvri_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/bridge/bridge.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bridge/builtin_services.cpp
  ${CMAKE_CURRENT_LIST_DIR}/bridge/dispatched_calls.cpp)
