# Events and channels, as far as they are plain values: the channel argument,
# the store of channel data a page fetches,
# and the scripts that keep a page's listener registry and deliver events and
# channel messages to it.
target_sources(nuvri_web PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/events/channel_argument.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/events/event_scripts.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/events/channel_store.cpp)
