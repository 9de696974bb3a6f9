# Sanitizers for the project's own code. NUVRI_SANITIZE names them as
# -fsanitize takes them ("address,undefined"); every target defined after
# this point is compiled and linked with them, while the toolkit, the engine
# and the other system libraries stay as they were built. A library loaded
# into a process the project does not start (which has no sanitizer runtime)
# opts out with nuvri_unsanitized().
set(NUVRI_SANITIZE "" CACHE STRING "Sanitizers for the project's own code, as -fsanitize takes them (empty: none)")

if(NUVRI_SANITIZE)
  add_compile_options(-fsanitize=${NUVRI_SANITIZE} -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${NUVRI_SANITIZE})
  # The dynamic-type check also runs in the standard library's inline code
  # that the engine reaches through this program's copy of it, on the
  # engine's own objects, which carry no type information to check against.
  if(NUVRI_SANITIZE MATCHES "undefined")
    add_compile_options(-fno-sanitize=vptr)
  endif()
endif()

# nuvri_unsanitized(<target>): build <target> without any sanitizer.
function(nuvri_unsanitized target)
  target_compile_options(${target} PRIVATE -fno-sanitize=all)
  target_link_options(${target} PRIVATE -fno-sanitize=all)
endfunction()
