# Builds a host of prnstat.dll on Linux with Debian's mingw-w64 for 32-bit
# Windows (package g++-mingw-w64-i686):
#   cmake -S . -B build --toolchain <sdk>/share/prnstat/mingw32-toolchain.cmake \
#         -Dprnstat_DIR=<sdk>/lib/cmake/prnstat
# mingw64-toolchain.cmake beside it names the x64 target and includes this.
set(CMAKE_SYSTEM_NAME Windows)
if(NOT DEFINED TOOLCHAIN_PREFIX)
  set(TOOLCHAIN_PREFIX i686-w64-mingw32)
endif()
string(REGEX REPLACE "-.*" "" CMAKE_SYSTEM_PROCESSOR ${TOOLCHAIN_PREFIX})
# The POSIX thread model, whose libstdc++ has std::thread and std::mutex.
set(CMAKE_C_COMPILER ${TOOLCHAIN_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${TOOLCHAIN_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${TOOLCHAIN_PREFIX}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${TOOLCHAIN_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
