// Preloaded into 32-bit Wine when it runs under qemu-i386 (scripts/wine-run.sh,
// emulated mode). Wine reserves its address ranges with MAP_FIXED_NOREPLACE
// and splits a range in halves wherever that fails. qemu-i386 treats the flag
// as a mere hint and maps elsewhere; Wine then keeps the misplaced ranges above
// 2 GiB as reserved, fills the upper half of the address space with them, and
// splits the rest down to 64 KiB pieces: some 65,000 calls and 45 s per
// process. Here a mapping that did not land where the flag asked is undone and
// refused with EEXIST, as the kernel itself would refuse it.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <stddef.h>
#include <sys/mman.h>
#include <sys/types.h>

#ifndef MAP_FIXED_NOREPLACE
#define MAP_FIXED_NOREPLACE 0x100000
#endif

static void* KeepOnlyWhereAsked(void* wanted, void* mapped, size_t length, int flags) {
  if ((flags & MAP_FIXED_NOREPLACE) != 0 && mapped != MAP_FAILED && mapped != wanted) {
    munmap(mapped, length);
    errno = EEXIST;
    return MAP_FAILED;
  }
  return mapped;
}

void* mmap64(void* address, size_t length, int protection, int flags, int fd, off64_t offset) {
  static void* (*next)(void*, size_t, int, int, int, off64_t);
  if (next == NULL) {
    next = (void* (*)(void*, size_t, int, int, int, off64_t))dlsym(RTLD_NEXT, "mmap64");
  }
  return KeepOnlyWhereAsked(address, next(address, length, protection, flags, fd, offset), length,
                            flags);
}

void* mmap(void* address, size_t length, int protection, int flags, int fd, off_t offset) {
  static void* (*next)(void*, size_t, int, int, int, off_t);
  if (next == NULL) {
    next = (void* (*)(void*, size_t, int, int, int, off_t))dlsym(RTLD_NEXT, "mmap");
  }
  return KeepOnlyWhereAsked(address, next(address, length, protection, flags, fd, offset), length,
                            flags);
}
