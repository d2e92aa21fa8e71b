# prnstat_sample_replies(HEADER NAME SAMPLE [NAME SAMPLE]...) writes HEADER, a
# C header holding the bytes of each SAMPLE, a file of samples/, as
# `static const unsigned char NAME[]`: hosts with no file access of their own
# take their replies from the committed samples, never typed out again. Made
# at configure time, and again whenever one of the samples changes.
function(prnstat_sample_replies header)
  set(pairs ${ARGN})
  list(LENGTH pairs count)
  math(EXPR odd "${count} % 2")
  if(count EQUAL 0 OR odd)
    message(FATAL_ERROR "prnstat_sample_replies(${header}): give NAME SAMPLE pairs")
  endif()
  get_filename_component(guard ${header} NAME)
  string(MAKE_C_IDENTIFIER "PRNSTAT_${guard}" guard)
  string(TOUPPER ${guard} guard)
  string(CONCAT text "/* Made at configure time by cmake/prnstat_sample_replies.cmake from the\n"
           " * files of samples/ (samples/README.md says what each holds): edit those,\n"
           " * not this. */\n#ifndef ${guard}\n#define ${guard}\n")
  # Twelve bytes a line.
  string(REPEAT "0x[0-9a-f][0-9a-f], " 12 line)
  while(pairs)
    list(POP_FRONT pairs name sample)
    set(path ${PROJECT_SOURCE_DIR}/samples/${sample})
    if(NOT EXISTS ${path})
      message(FATAL_ERROR "prnstat_sample_replies(${header}): no sample ${path}")
    endif()
    file(READ ${path} bytes HEX)
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1, " bytes "${bytes}")
    string(REGEX REPLACE "(${line})" "\\1\n    " bytes "${bytes}")
    string(REGEX REPLACE " +\n" "\n" bytes "${bytes}")
    string(STRIP "${bytes}" bytes)
    string(REGEX REPLACE ",$" "" bytes "${bytes}")
    string(APPEND text "\n/* samples/${sample} */\n"
                       "static const unsigned char ${name}[] = {\n    ${bytes}};\n")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${path})
  endwhile()
  string(APPEND text "\n#endif /* ${guard} */\n")
  # Written only when it changes, so that a new configure rebuilds nothing.
  file(CONFIGURE OUTPUT ${header} CONTENT "${text}" @ONLY)
endfunction()
