# The runtime: the builder, the shared state, the main loop's application,
# the task pool, the sized start-up thread and fatal reports.
target_sources(nuvri_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/runtime/builder.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runtime/fatal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runtime/shell_app.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runtime/shell_state.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runtime/sized_thread.cpp
  ${CMAKE_CURRENT_LIST_DIR}/runtime/task_pool.cpp)
