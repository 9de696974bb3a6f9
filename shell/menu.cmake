# Menus: the nodes pages build, the menu slots and their showing, and the
# menu service's arguments.
target_sources(nuvri_shell PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/menu/menu_node.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu/menu_args.cpp
  ${CMAKE_CURRENT_LIST_DIR}/menu/menu_registry.cpp)
