# The opener: launching, revealing, link clicks and its page API, against fake
# launchers on PATH and a fake file manager on a private session bus.
nuvri_e2e_test(nuvri_e2e_opener_tests
  opener_environment.cpp
  opener_launch_test.cpp
  opener_reveal_test.cpp
  opener_link_click_test.cpp
  opener_api_test.cpp)
add_dependencies(nuvri_e2e_opener_tests nuvri_fake_file_manager)
target_compile_definitions(nuvri_e2e_opener_tests PRIVATE
  NUVRI_FAKE_FILE_MANAGER="$<TARGET_FILE:nuvri_fake_file_manager>")
