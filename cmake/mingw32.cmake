# 32-bit Windows for the project's own binaries (prnstat.dll, statusdump.exe
# and their tests): clang for the i686-w64-mingw32 target and lld, which write
# CodeView debug information into PDB files as Windows debuggers read them, on
# the headers, C runtime and libstdc++ of Debian's mingw-w64 (POSIX thread
# model: GoogleTest and the threaded tests need std::mutex and std::thread).
# This is the SDK's toolchain file for hosts (package/mingw32-toolchain.cmake,
# mingw-w64 gcc) with clang and lld in place of its compilers; its gcc stays
# for the tests that compile as hosts do (PRNSTAT_HOST_C_COMPILER and
# PRNSTAT_HOST_CXX_COMPILER). The x64 build's toolchain file (mingw64.cmake)
# is this one for the target it sets first (TOOLCHAIN_PREFIX).
include(${CMAKE_CURRENT_LIST_DIR}/../package/mingw32-toolchain.cmake)
set(PRNSTAT_HOST_C_COMPILER ${CMAKE_C_COMPILER})
set(PRNSTAT_HOST_CXX_COMPILER ${CMAKE_CXX_COMPILER})

# The LLVM release of the Windows build: Debian's clang, lld and llvm of this
# version (scripts/setup/packages.sh installs them, reading it from this
# line), from their own folder. Its tools come first for every program the
# build looks for (llvm-dlltool, llvm-objcopy, lld-link, ...) and on the PATH
# of the tests (tests/CMakeLists.txt), so that what builds the binaries and
# what reads them are of one release.
set(PRNSTAT_LLVM_VERSION 19)
set(PRNSTAT_LLVM_BIN /usr/lib/llvm-${PRNSTAT_LLVM_VERSION}/bin)
list(PREPEND CMAKE_PROGRAM_PATH ${PRNSTAT_LLVM_BIN})
foreach(language C CXX ASM)
  set(CMAKE_${language}_COMPILER_TARGET ${TOOLCHAIN_PREFIX})
endforeach()
set(CMAKE_C_COMPILER ${PRNSTAT_LLVM_BIN}/clang)
set(CMAKE_CXX_COMPILER ${PRNSTAT_LLVM_BIN}/clang++)
set(CMAKE_ASM_COMPILER ${PRNSTAT_LLVM_BIN}/clang)
set(CMAKE_OBJDUMP ${TOOLCHAIN_PREFIX}-objdump)
set(CMAKE_DLLTOOL ${TOOLCHAIN_PREFIX}-dlltool)
# mingw-w64's own folder as the sysroot: without it, clang also searches the
# build machine's /usr/include, whose glibc headers then reach Windows code.
set(CMAKE_SYSROOT /usr/${TOOLCHAIN_PREFIX})

# clang finds mingw-w64's C headers but not the libstdc++ of a gcc whose
# version folder carries the thread model ("12-posix"): named here, as the
# library folder that holds libstdc++, libgcc and their start files.
file(GLOB _gcc_dirs LIST_DIRECTORIES true /usr/lib/gcc/${TOOLCHAIN_PREFIX}/*-posix)
list(SORT _gcc_dirs COMPARE NATURAL ORDER DESCENDING)
list(GET _gcc_dirs 0 PRNSTAT_MINGW_GCC_DIR)
set(_cxx_include ${PRNSTAT_MINGW_GCC_DIR}/include/c++)
set(CMAKE_CXX_FLAGS_INIT
    "-nostdinc++ -isystem ${_cxx_include} -isystem ${_cxx_include}/${TOOLCHAIN_PREFIX} -isystem ${_cxx_include}/backward")
# Everything linked statically with lld, winpthreads included (the POSIX
# model's libgcc needs it), so nothing but prnstat.dll and system DLLs need be
# found beside a program. No build time in the images, so that builds are
# reproducible.
# lld takes archives in any order, so -lpthread may stand before the objects.
# The compile flags reach the link too, where -nostdinc++ is unused.
# gcc's start files too (-B): its crtbegin.o registers the exception-unwinding
# tables with libgcc's unwinder, which mingw-w64's own does not.
set(_link "-fuse-ld=lld -B${PRNSTAT_MINGW_GCC_DIR} -L${PRNSTAT_MINGW_GCC_DIR} -static -lpthread")
string(APPEND _link " -Wl,--no-insert-timestamp")
string(APPEND _link " -Wno-unused-command-line-argument")
set(CMAKE_EXE_LINKER_FLAGS_INIT "${_link}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${_link}")

# Test programs run under Debian's 64-bit Wine through the project's runner,
# as the linux32 ones run under qemu-i386.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/../scripts/wine-run.sh)
