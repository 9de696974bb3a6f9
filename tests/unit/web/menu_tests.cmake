# The default menu as a plain value, mnemonic and accelerator texts.
target_sources(nuvri_web_tests PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/menu/menu_model_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/menu/menu_text_test.cpp)
