// PRNSTAT_REGISTER_CALL: the calling convention of the module's own
// functions that are called through a pointer or kept out of line on a hot
// path. On 32-bit x86 it passes the first three integer or pointer arguments
// in EAX, EDX and ECX (regparm(3)), where the default conventions, the
// exports' stdcall among them, put every argument on the stack and the
// callee loads each back; elsewhere the arguments are in registers already
// and it says nothing. Never on an export: the exports keep the convention
// prnstat.h gives them.
#pragma once

#if defined(__i386__)
#define PRNSTAT_REGISTER_CALL __attribute__((regparm(3)))
#else
#define PRNSTAT_REGISTER_CALL
#endif
