# The host SDK of prnstat.dll, as `cmake --install` of the win32 build lays
# it out and `cpack --preset win32` archives it, the x86 DLL where it always
# was and the x64 one beside it, from the win64 build (PRNSTAT_X64_BUILD_DIR):
#   bin/      prnstat.dll, statusdump.exe and their symbols (prnstat.pdb, statusdump.pdb)
#   bin/checked/  the checked prnstat.dll and its prnstat.pdb
#   bin/x64/, bin/x64/checked/  the same for x64
#   include/  prnstat.h
#   lib/      libprnstat.dll.a (mingw), prnstat.lib (MSVC-style), prnstat.def,
#             cmake/prnstat/ (CMake package, for x86 and x64 hosts),
#             pkgconfig/prnstat.pc (x86 hosts)
#   lib/x64/  the x64 import libraries and prnstat.def, pkgconfig/prnstat.pc (x64 hosts)
#   share/doc/prnstat/  the host guide and how to reproduce the DLL
#   share/prnstat/  sample replies (samples/), the mingw-w64 toolchain files
#   README.md   for host developers: what is here, where to start, checking it
#   SHA256SUMS  a sum for every other file
include(CMakePackageConfigHelpers)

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

# The x64 DLL, its checked variant, statusdump.exe, their PDBs and import
# libraries, as the win64 build made them (`cmake --build --preset win64
# --target prnstat_sdk` first). Its .def is the one the build made, with
# plain names.
set(PRNSTAT_X64_BUILD_DIR ${PROJECT_SOURCE_DIR}/build/win64 CACHE PATH
    "The win64 build whose x64 DLL the SDK ships beside the x86 one")
set(_x64 ${PRNSTAT_X64_BUILD_DIR})
install(FILES ${_x64}/bin/prnstat.dll ${_x64}/bin/prnstat.pdb ${_x64}/bin/statusdump.exe
              ${_x64}/bin/statusdump.pdb
        DESTINATION ${CMAKE_INSTALL_BINDIR}/x64)
install(FILES ${_x64}/bin/checked/prnstat.dll ${_x64}/bin/checked/prnstat.pdb
        DESTINATION ${CMAKE_INSTALL_BINDIR}/x64/checked)
install(FILES ${_x64}/src/libprnstat.dll.a ${_x64}/src/prnstat.lib ${_x64}/src/prnstat.def
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/x64)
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
              ${PROJECT_SOURCE_DIR}/package/mingw64-toolchain.cmake
        DESTINATION ${CMAKE_INSTALL_DATADIR}/prnstat)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/samples/ DESTINATION ${CMAKE_INSTALL_DATADIR}/prnstat/samples
        FILES_MATCHING PATTERN "*.zkr" PATTERN "*.packet" PATTERN "*.hex" PATTERN "README.md")

# CMake package: find_package(prnstat CONFIG) gives prnstat::prnstat, the DLL
# of the consumer's pointer size; the version file accepts either.
set(PRNSTAT_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/prnstat)
configure_package_config_file(${PROJECT_SOURCE_DIR}/package/prnstatConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/package/prnstatConfig.cmake
                              INSTALL_DESTINATION ${PRNSTAT_CMAKE_DIR}
                              PATH_VARS CMAKE_INSTALL_BINDIR CMAKE_INSTALL_LIBDIR
                                        CMAKE_INSTALL_INCLUDEDIR)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/package/prnstatConfigVersion.cmake
                                 COMPATIBILITY SameMajorVersion ARCH_INDEPENDENT)
install(FILES ${PROJECT_BINARY_DIR}/package/prnstatConfig.cmake
              ${PROJECT_BINARY_DIR}/package/prnstatConfigVersion.cmake
        DESTINATION ${PRNSTAT_CMAKE_DIR})

# pkg-config: one file for each DLL, in the library folder of its own
# machine, as pkg-config for a cross target looks in that target's folder.
foreach(_machine x86 x64)
  if(_machine STREQUAL "x86")
    set(PRNSTAT_PC_MACHINE "32-bit Windows, x86")
    set(PRNSTAT_PC_PREFIX "\${pcfiledir}/../..")
    set(PRNSTAT_PC_LIBDIR ${CMAKE_INSTALL_LIBDIR})
  else()
    set(PRNSTAT_PC_MACHINE "64-bit Windows, x64")
    set(PRNSTAT_PC_PREFIX "\${pcfiledir}/../../..")
    set(PRNSTAT_PC_LIBDIR ${CMAKE_INSTALL_LIBDIR}/x64)
  endif()
  configure_file(${PROJECT_SOURCE_DIR}/package/prnstat.pc.in
                 ${PROJECT_BINARY_DIR}/package/${_machine}/prnstat.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/package/${_machine}/prnstat.pc
          DESTINATION ${PRNSTAT_PC_LIBDIR}/pkgconfig)
endforeach()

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
