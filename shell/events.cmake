# Events and channels: the emitter, the listeners, page channels and the
# queue of scripts for the page.
target_sources(nuvri_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/events/event_emitter.cpp
  ${CMAKE_CURRENT_LIST_DIR}/events/event_registry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/events/page_channel.cpp
  ${CMAKE_CURRENT_LIST_DIR}/events/page_script_queue.cpp)
