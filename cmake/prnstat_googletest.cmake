# GoogleTest from the sources Debian ships, so it builds for every preset;
# included by every folder with tests, once per build.
if(NOT TARGET GTest::gtest)
  set(PRNSTAT_GTEST_SOURCE_DIR /usr/src/googletest CACHE PATH "GoogleTest source tree")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${PRNSTAT_GTEST_SOURCE_DIR} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
endif()
include(GoogleTest)
