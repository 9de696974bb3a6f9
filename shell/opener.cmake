# The asynchronous task runtime the opener's commands run on.
target_sources(nuvri_shell PRIVATE ${CMAKE_CURRENT_LIST_DIR}/runtime/task_pool.cpp)
