# The application menu, the About panel, the window lifecycle and the menu
# service, in a real window under a window manager. The cases type real keys,
# which go to whichever window has the focus: they run with no other test
# beside them, whose new windows would take it.
nuvri_e2e_test(nuvri_e2e_menu_tests menu_bar_test.cpp menu_lifecycle_test.cpp menu_service_test.cpp)
set_tests_properties(nuvri_e2e_menu_tests PROPERTIES RUN_SERIAL TRUE)
