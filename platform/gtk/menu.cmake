# Menu bars, pop-up menus, the standard items' actions and the About panel.
target_sources(nuvri_platform_gtk PRIVATE ${CMAKE_CURRENT_LIST_DIR}/gtk_menu.cpp)
