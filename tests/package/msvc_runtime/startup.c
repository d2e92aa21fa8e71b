/* The few pieces of an MSVC C runtime that a host built MSVC-style needs and
 * this machine lacks (they come with Visual Studio): the program's entry,
 * which hands main its arguments, and the standard streams, all taken from
 * msvcrt.dll (msvcrt.def beside this file). Built into a libcmt.lib, which
 * names the runtime's other libraries, as the real one does. */
#pragma comment(lib, "libvcruntime.lib")
#pragma comment(lib, "libucrt.lib")
#pragma comment(lib, "kernel32.lib")
typedef struct {
  char bytes[32]; /* msvcrt's FILE on 32-bit x86 */
} CrtFile;
typedef struct {
  int newMode;
} StartupInfo;

__declspec(dllimport) int __cdecl __getmainargs(int* argc, char*** argv, char*** env,
                                                int expandWildcards, StartupInfo* info);
__declspec(dllimport) CrtFile* __cdecl __iob_func(void);
__declspec(dllimport) __declspec(noreturn) void __cdecl exit(int code);
int main(int argc, char** argv);

CrtFile* __cdecl __acrt_iob_func(unsigned index) {
  return &__iob_func()[index];
}

void __cdecl mainCRTStartup(void) {
  int argc = 0;
  char** argv = 0;
  char** env = 0;
  StartupInfo info = {0};
  __getmainargs(&argc, &argv, &env, 0, &info);
  exit(main(argc, argv));
}
