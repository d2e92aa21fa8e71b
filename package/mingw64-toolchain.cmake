# Builds a host of the x64 prnstat.dll on Linux with Debian's mingw-w64 for
# 64-bit Windows (package g++-mingw-w64-x86-64):
#   cmake -S . -B build --toolchain <sdk>/share/prnstat/mingw64-toolchain.cmake \
#         -Dprnstat_DIR=<sdk>/lib/cmake/prnstat
# The 32-bit toolchain file beside it, for the x86-64 target.
set(TOOLCHAIN_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw32-toolchain.cmake)
