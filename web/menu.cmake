# Menus as plain values: the default menu bar, mnemonic texts, shortcut texts.
target_sources(nuvri_web PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/menu/menu_model.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/menu/menu_text.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/menu/menu_accelerator.cpp)
