# The asynchronous task runtime the opener's commands run on.
target_sources(nuvri_shell PRIVATE ${CMAKE_CURRENT_LIST_DIR}/task_pool.cpp)
