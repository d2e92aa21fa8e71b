# The host SDK of prnstat.dll, as `cmake --install` lays it out and
# `cpack --preset win32` archives it:
#   bin/      prnstat.dll, statusdump.exe and their symbols (prnstat.pdb, statusdump.pdb)
#   bin/checked/  the checked prnstat.dll and its prnstat.pdb
#   include/  prnstat.h
#   lib/      libprnstat.dll.a (mingw), prnstat.lib (MSVC-style), prnstat.def,
#             cmake/prnstat/ (CMake package), pkgconfig/prnstat.pc
#   share/doc/prnstat/  the host guide and how to reproduce the DLL
#   share/prnstat/  sample replies (samples/), the mingw-w64 toolchain file
#   README.md   for host developers: what is here, where to start, checking it
#   SHA256SUMS  a sum for every other file
include(CMakePackageConfigHelpers)

# What the install rules below take from the build: `cmake --build --target
# prnstat_sdk` builds it all and nothing more (the main job does, before it
# packs the archive).
add_custom_target(prnstat_sdk)
add_dependencies(prnstat_sdk prnstat prnstat_checked prnstat_import_library statusdump)

install(TARGETS prnstat RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
prnstat_pdb_file(_dll_pdb prnstat)
prnstat_pdb_file(_statusdump_pdb statusdump)
prnstat_pdb_file(_checked_pdb prnstat_checked)
install(FILES ${_dll_pdb} ${_statusdump_pdb} DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES $<TARGET_FILE:prnstat_checked> ${_checked_pdb}
        DESTINATION ${CMAKE_INSTALL_BINDIR}/checked)
install(FILES ${PROJECT_SOURCE_DIR}/include/prnstat.h DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_BINARY_DIR}/src/libprnstat.dll.a ${PRNSTAT_MSVC_IMPORT_LIBRARY}
              ${PROJECT_SOURCE_DIR}/src/interface/prnstat.def
        DESTINATION ${CMAKE_INSTALL_LIBDIR})
# How to rebuild the DLL and check it against the archive's sums.
execute_process(COMMAND git rev-parse HEAD WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                OUTPUT_VARIABLE PRNSTAT_COMMIT OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE _git_result ERROR_QUIET)
if(NOT _git_result EQUAL 0)
  set(PRNSTAT_COMMIT "(not built from a git checkout)")
endif()
configure_file(${PROJECT_SOURCE_DIR}/package/REPRODUCING.md.in
               ${PROJECT_BINARY_DIR}/package/REPRODUCING.md @ONLY)
install(FILES ${PROJECT_SOURCE_DIR}/docs/host-guide.md ${PROJECT_BINARY_DIR}/package/REPRODUCING.md
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The host developers' README, at the top, its links relative to it.
configure_file(${PROJECT_SOURCE_DIR}/package/README.md.in ${PROJECT_BINARY_DIR}/package/README.md
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/README.md DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/package/mingw32-toolchain.cmake
        DESTINATION ${CMAKE_INSTALL_DATADIR}/prnstat)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/samples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/prnstat/samples
        FILES_MATCHING PATTERN "*.zkr" PATTERN "*.packet" PATTERN "*.hex" PATTERN "README.md")

# CMake package: find_package(prnstat CONFIG) gives prnstat::prnstat. The
# version file also turns away a 64-bit consumer, since the DLL is 32-bit.
set(PRNSTAT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/prnstat)
configure_package_config_file(${PROJECT_SOURCE_DIR}/package/prnstatConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/package/prnstatConfig.cmake
                              INSTALL_DESTINATION ${PRNSTAT_CMAKE_DIR}
                              PATH_VARS CMAKE_INSTALL_BINDIR CMAKE_INSTALL_LIBDIR
                                        CMAKE_INSTALL_INCLUDEDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/prnstatConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/package/prnstatConfig.cmake
              ${PROJECT_BINARY_DIR}/package/prnstatConfigVersion.cmake
        DESTINATION ${PRNSTAT_CMAKE_DIR})

configure_file(${PROJECT_SOURCE_DIR}/package/prnstat.pc.in ${PROJECT_BINARY_DIR}/package/prnstat.pc
               @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/package/prnstat.pc
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)

# SHA256SUMS over everything installed before it, in sorted order. Runs last
# (install rules run in the order they are declared).
install(CODE [[
  set(root "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}")
  file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE "${root}" "${root}/*")
  list(REMOVE_ITEM files SHA256SUMS)
  list(SORT files)
  set(sums "")
  foreach(file IN LISTS files)
    file(SHA256 "${root}/${file}" sum)
    string(APPEND sums "${sum}  ${file}\n")
  endforeach()
  file(WRITE "${root}/SHA256SUMS" "${sums}")
  message(STATUS "Installing: ${root}/SHA256SUMS")
]])

# The release archive: cpack --preset win32 writes
# build/win32/prnstat-<version>-win32.zip.
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME prnstat)
set(CPACK_PACKAGE_VENDOR "prnstat developers")
set(CPACK_PACKAGE_FILE_NAME prnstat-${PROJECT_VERSION}-win32)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_PACKAGE_DIRECTORY ${PROJECT_BINARY_DIR})  # cpack -B sets another
set(CPACK_POST_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/cmake/reproducible_package.cmake)
# The source archive of the same version: cpack --preset win32-source writes
# build/win32/prnstat-<version>-source.zip, the source tree without version
# control and build output, as reproducible as the SDK's; REPRODUCING.md
# rebuilds the DLL from it.
set(CPACK_SOURCE_GENERATOR ZIP)
set(CPACK_SOURCE_PACKAGE_FILE_NAME prnstat-${PROJECT_VERSION}-source)
# Patterns are regular expressions over whole paths: the source folder's
# characters that mean something there are escaped.
string(REGEX REPLACE "([.+*?^$()|])" "\\\\\\1" _source_pattern "${PROJECT_SOURCE_DIR}")
# CPack writes the variables into its configuration file as they are:
# verbatim, so that the patterns' backslashes reach it escaped.
set(CPACK_VERBATIM_VARIABLES ON)
set(CPACK_SOURCE_IGNORE_FILES "^${_source_pattern}/\\.git(/|$)" "^${_source_pattern}/build/"
    "^${_source_pattern}/dist/" "/__pycache__(/|$)")
include(CPack)
