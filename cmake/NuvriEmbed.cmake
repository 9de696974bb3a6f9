# nuvri_embed(<target> SYMBOL <c++ name> INPUT <file> [NAMESPACE <ns>])
#
# Compiles the bytes of <file> into <target> as
#   namespace <ns> { extern const std::span<const std::uint8_t> <name>; }
# with a header "<name>.h" on the target's include path. Used for page scripts
# and pre-compressed assets, so the program reads no file at run time.
function(nuvri_embed target)
  cmake_parse_arguments(ARG "" "SYMBOL;INPUT;NAMESPACE" "" ${ARGN})
  if(NOT ARG_NAMESPACE)
    set(ARG_NAMESPACE "nuvri::embedded")
  endif()
  set(out_dir ${CMAKE_CURRENT_BINARY_DIR}/embedded)
  set(out_cpp ${out_dir}/${ARG_SYMBOL}.cpp)
  set(out_h ${out_dir}/${ARG_SYMBOL}.h)
  file(MAKE_DIRECTORY ${out_dir})
  add_custom_command(
    OUTPUT ${out_cpp} ${out_h}
    COMMAND nuvri_embed_tool ${ARG_INPUT} ${ARG_NAMESPACE} ${ARG_SYMBOL} ${out_cpp} ${out_h}
    DEPENDS nuvri_embed_tool ${ARG_INPUT}
    COMMENT "Embedding ${ARG_SYMBOL}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out_cpp} ${out_h})
  target_include_directories(${target} PUBLIC ${out_dir})
endfunction()
