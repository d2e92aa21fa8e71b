# The exports of prnstat.dll as C rows for the tests, made at configure time
# from src/interface/prnstat.def, where their names, ordinals and argument
# bytes are written once, by tests/interface/def_exports.py. Made again
# whenever the .def, the host header or the generator changes.
#
# Sets PRNSTAT_EXPORT_ROWS_DIR, the folder that holds prnstat_export_rows.h.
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
