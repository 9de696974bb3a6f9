target_sources(nuvri_access PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/scope_item.cpp
  ${CMAKE_CURRENT_LIST_DIR}/permission_catalogue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/builtin_catalogue.cpp
  ${CMAKE_CURRENT_LIST_DIR}/glob.cpp
  ${CMAKE_CURRENT_LIST_DIR}/url_pattern.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rule_derivation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/access_authority.cpp
  ${CMAKE_CURRENT_LIST_DIR}/locality.cpp
  ${CMAKE_CURRENT_LIST_DIR}/access_check.cpp
  ${CMAKE_CURRENT_LIST_DIR}/builtin_access.cpp
)
