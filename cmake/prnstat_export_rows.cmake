# The exports of prnstat.dll for the tests, the fuzz targets and the
# benchmarks, from src/interface/prnstat.def, where their names, ordinals and
# argument bytes are written once.
#
# prnstat_export_rows.h, the export rows as C macros, made at configure time
# by tests/interface/def_exports.py, and made again whenever the .def, the
# host header or the generator changes. Sets PRNSTAT_EXPORT_ROWS_DIR, the
# folder that holds it.
set(PRNSTAT_EXPORT_ROWS_DIR ${PROJECT_BINARY_DIR}/generated)
set(_prnstat_export_generator ${PROJECT_SOURCE_DIR}/tests/interface/def_exports.py)
set(_prnstat_export_def ${PROJECT_SOURCE_DIR}/src/interface/prnstat.def)
set(_prnstat_export_header ${PROJECT_SOURCE_DIR}/include/prnstat.h)
execute_process(
  COMMAND /usr/bin/python3 ${_prnstat_export_generator} ${_prnstat_export_def}
          ${_prnstat_export_header} ${PRNSTAT_EXPORT_ROWS_DIR}/prnstat_export_rows.h
  RESULT_VARIABLE _prnstat_export_result
  ERROR_VARIABLE _prnstat_export_error)
if(NOT _prnstat_export_result EQUAL 0)
  message(FATAL_ERROR "Export rows of prnstat.def: ${_prnstat_export_error}")
endif()
set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
             ${_prnstat_export_generator} ${_prnstat_export_def} ${_prnstat_export_header})

# prnstat_calls_every_export(TARGET): for a program that calls the exports
# one by one, written as its users write theirs. Once TARGET links, the
# undefined symbols of its objects must name every export of prnstat.def, or
# the build stops naming the exports it never calls. A change of the .def
# links TARGET again, and so checks it again.
function(prnstat_calls_every_export target)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${_prnstat_export_def})
  add_custom_command(
    TARGET ${target} POST_BUILD
    COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tests/interface/check_calls_every_export.py
            ${CMAKE_NM} $<TARGET_FILE_NAME:${target}> $<TARGET_OBJECTS:${target}>
    COMMAND_EXPAND_LISTS VERBATIM)
endfunction()
