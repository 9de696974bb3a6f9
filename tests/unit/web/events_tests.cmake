target_sources(nuvri_web_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/events/channel_store_test.cpp)
