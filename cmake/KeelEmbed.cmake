# keel_embed_files(<target> NAMESPACE <ns> FILES <name>=<path> ...)
# Compiles files into constant data of the target: each becomes
# `extern const std::string_view <ns>::<name>;` declared in the generated
# header <target>_embedded.h.
function(keel_embed_files target)
  cmake_parse_arguments(ARG "" "NAMESPACE" "FILES" ${ARGN})
  set(out_dir "${CMAKE_CURRENT_BINARY_DIR}/${target}_embedded")
  file(MAKE_DIRECTORY "${out_dir}")
  set(header "${out_dir}/${target}_embedded.h")
  set(source "${out_dir}/${target}_embedded.cpp")
  set(args "")
  set(deps "")
  foreach(item IN LISTS ARG_FILES)
    string(REPLACE "=" ";" pair "${item}")
    list(GET pair 0 name)
    list(GET pair 1 path)
    list(APPEND args "${name}=${path}")
    list(APPEND deps "${path}")
  endforeach()
  add_custom_command(
    OUTPUT "${header}" "${source}"
    COMMAND keel_embed_text "${ARG_NAMESPACE}" "${header}" "${source}" ${args}
    DEPENDS keel_embed_text ${deps}
    COMMENT "Embedding ${target} files"
    VERBATIM)
  target_sources(${target} PRIVATE "${source}" "${header}")
  target_include_directories(${target} PUBLIC "${out_dir}")
endfunction()
