# ov_embed_files(<output.cc>
#                MODE assets|text|bytes
#                HEADER <include path of the header the output implements>
#                NAMESPACE <namespace>
#                [FUNCTION <accessor>] [ROOT <dir>] [DIGEST_OF <url path>]
#                [SUBSTITUTE <token>=<value>...]
#                ITEMS <item>...)
#
# Adds a custom command that writes <output.cc> with the ov_embed tool.
# assets: ITEMS are paths relative to ROOT; FUNCTION returns the asset table.
# text, bytes: ITEMS are <Function>=<absolute path>.
# SUBSTITUTE replaces tokens in text files at build time. The output is
# rebuilt when the tool, an embedded file or the command line changes.
function(ov_embed_files output)
  cmake_parse_arguments(PARSE_ARGV 1 arg ""
    "MODE;HEADER;NAMESPACE;FUNCTION;ROOT;DIGEST_OF" "SUBSTITUTE;ITEMS")
  if(NOT arg_MODE MATCHES "^(assets|text|bytes)$" OR NOT arg_ITEMS)
    message(FATAL_ERROR "ov_embed_files(${output}): MODE and ITEMS are required")
  endif()

  set(args ${arg_MODE} --out "${output}" --header "${arg_HEADER}"
      --namespace "${arg_NAMESPACE}")
  set(inputs)
  if(arg_MODE STREQUAL "assets")
    list(APPEND args --function "${arg_FUNCTION}" --root "${arg_ROOT}")
    if(arg_DIGEST_OF)
      list(APPEND args --digest-of "${arg_DIGEST_OF}")
    endif()
    foreach(item IN LISTS arg_ITEMS)
      list(APPEND inputs "${arg_ROOT}/${item}")
    endforeach()
  else()
    foreach(item IN LISTS arg_ITEMS)
      string(REGEX REPLACE "^[^=]*=" "" path "${item}")
      list(APPEND inputs "${path}")
    endforeach()
  endif()
  foreach(substitution IN LISTS arg_SUBSTITUTE)
    list(APPEND args --substitute "${substitution}")
  endforeach()
  list(APPEND args ${arg_ITEMS})

  foreach(input IN LISTS inputs)
    if(NOT EXISTS "${input}")
      message(WARNING "ov_embed_files: ${input} does not exist yet; "
                      "building ${output} will fail until it does")
    endif()
  endforeach()

  # The command line is kept in a file that is rewritten only when it
  # changes, so a changed setting (the product domain, say) regenerates the
  # output with every generator, not only with those that track commands.
  set(args_file "${output}.args")
  string(REPLACE ";" "\n" args_text "${args}")
  set(old_args_text "")
  if(EXISTS "${args_file}")
    file(READ "${args_file}" old_args_text)
  endif()
  if(NOT old_args_text STREQUAL args_text)
    file(WRITE "${args_file}" "${args_text}")
  endif()

  add_custom_command(
    OUTPUT "${output}"
    COMMAND ov_embed ${args}
    DEPENDS ov_embed ${inputs} "${args_file}"
    COMMENT "Embedding ${arg_MODE} into ${output}"
    VERBATIM)
endfunction()
