# 64-bit Windows (x86-64) for the project's own binaries: the x64 prnstat.dll,
# statusdump.exe and their tests. The 32-bit build's toolchain file
# (mingw32.cmake: the same clang and lld, on Debian's mingw-w64 for
# x86_64-w64-mingw32), given the x64 target.
set(TOOLCHAIN_PREFIX x86_64-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw32.cmake)
