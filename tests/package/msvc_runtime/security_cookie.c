/* The stack cookie of an MSVC runtime: code compiled with /GS keeps a copy of
 * it in each guarded frame and checks that copy on return. */
#include <stdint.h>

uintptr_t __security_cookie = 0xBB40E64Eu;

void __fastcall __security_check_cookie(uintptr_t cookie) {
  if (cookie != __security_cookie) {
    __builtin_trap();
  }
}
