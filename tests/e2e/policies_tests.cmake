# What the web view does with a page's requests, in the real engine: new
# windows, downloads, navigation, title, content process, script dialogs,
# file inputs, camera prompts, file drags, printing and element full screen
# (real input through the probe).
nuvri_e2e_test(nuvri_e2e_policies_tests
  policies_support.cpp
  policies_navigation_test.cpp
  policies_dialogs_test.cpp
  policies_print_test.cpp
  policies_fullscreen_test.cpp
  policies_drag_test.cpp)
# Real pointer and keyboard input: another program's windows would take it.
set_tests_properties(nuvri_e2e_policies_tests PROPERTIES RUN_SERIAL TRUE)
# On macOS Core Foundation may read CFFIXED_USER_HOME from the environment
# the process started with: the program's private home (its Downloads
# folder must stay empty) is given to it here, in place of the home every
# test shares.
if(APPLE)
  set(policies_environment ${NUVRI_TEST_ENVIRONMENT})
  list(FILTER policies_environment EXCLUDE REGEX "^(HOME|CFFIXED_USER_HOME)=")
  list(APPEND policies_environment HOME=${NUVRI_TEST_HOME}/policies-home
       CFFIXED_USER_HOME=${NUVRI_TEST_HOME}/policies-home)
  set_tests_properties(nuvri_e2e_policies_tests PROPERTIES ENVIRONMENT "${policies_environment}")
endif()
