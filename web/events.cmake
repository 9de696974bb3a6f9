# Events and channels, as far as they are plain values: the channel argument,
# and the scripts that keep a page's listener registry and deliver events and
# channel messages to it.
target_sources(nuvri_web PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/channel.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/event_scripts.cpp)
