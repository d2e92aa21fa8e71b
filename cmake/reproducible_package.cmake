# CPack post-build script: makes each archive reproducible (fixed order and
# times), so that the release archive of a commit always has the same bytes.
foreach(archive IN LISTS CPACK_PACKAGE_FILES)
  execute_process(COMMAND /usr/bin/python3 ${CMAKE_CURRENT_LIST_DIR}/reproducible_zip.py
                          ${archive}
                  COMMAND_ERROR_IS_FATAL ANY)
endforeach()
