# Run by ctest before the tests that need it: empties the home the tests keep
# their files in, so no run sees what an earlier one left.
#   cmake -D NUVRI_TEST_HOME=<dir> -P fresh_test_home.cmake
if(NOT NUVRI_TEST_HOME MATCHES "/test-home$")
  message(FATAL_ERROR "refusing to empty ${NUVRI_TEST_HOME}: not a test home")
endif()
file(REMOVE_RECURSE ${NUVRI_TEST_HOME})
foreach(dir home data cache config state)
  file(MAKE_DIRECTORY ${NUVRI_TEST_HOME}/${dir})
endforeach()
