# 32-bit Windows with Debian's mingw-w64 cross toolchain: the toolchain file
# the SDK ships for hosts, and what the project's own build adds to it.
include(${CMAKE_CURRENT_LIST_DIR}/../package/mingw32-toolchain.cmake)
# The POSIX thread model matters here too: GoogleTest and the threaded tests
# need std::mutex and std::thread (GCC 12's win32 model has neither).
# Everything is linked statically, so nothing of it is needed at run time.
set(CMAKE_DLLTOOL ${TOOLCHAIN_PREFIX}-dlltool)
# Test programs run under Debian's 64-bit Wine through the project's runner,
# as the linux32 ones run under qemu-i386. They link their runtime in, so
# nothing but prnstat.dll and system DLLs need to be found beside them.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
# No build time in the images either, so that builds are reproducible.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -Wl,--no-insert-timestamp")
