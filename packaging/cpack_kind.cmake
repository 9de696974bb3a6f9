# Run by cpack once per generator: each package holds the shared data and the
# executable linked for its own kind.
if(CPACK_GENERATOR STREQUAL "DEB")
  set(CPACK_COMPONENTS_ALL data deb)
elseif(CPACK_GENERATOR STREQUAL "RPM")
  set(CPACK_COMPONENTS_ALL data rpm)
endif()
