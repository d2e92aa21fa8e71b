// PRNSTAT_STACK_PROTECT and PRNSTAT_NO_STACK_PROTECT: where the build protects
// the module's code (the Windows module, built with -fstack-protector-strong),
// put the stack protector on a function, or keep it off one.
#pragma once

// PRNSTAT_STACK_PROTECT: the code that parses the printer's bytes carries it.
// A function that keeps no buffer of its own gets no protector from the
// compiler, so the packet parser, which reads the reply where it lies, and the
// two functions the parsers may be inlined into (CreateRecord, and the export
// that calls it) are marked. GCC spells it; clang has no spelling and needs
// none, as it raises a function's protection to that of every function
// inlined into it: the parsers' buffers always have a protected frame.
#if defined(_WIN32) && defined(__has_cpp_attribute)
#if __has_cpp_attribute(gnu::stack_protect)
#define PRNSTAT_STACK_PROTECT [[gnu::stack_protect]]
#endif
#endif
#ifndef PRNSTAT_STACK_PROTECT
#define PRNSTAT_STACK_PROTECT
#endif

// PRNSTAT_NO_STACK_PROTECT: keeps the protector off a function that changes
// the guard (the entry routine, and the seeding it calls). Such a function,
// protected, would keep the old guard in its frame and find it changed on
// the way out: every load would end the process. So a Windows build whose
// compiler knows neither spelling stops here; elsewhere nothing is protected.
#if defined(__has_cpp_attribute)
#if __has_cpp_attribute(clang::no_stack_protector)
#define PRNSTAT_NO_STACK_PROTECT [[clang::no_stack_protector]]
#elif __has_cpp_attribute(gnu::no_stack_protector)
#define PRNSTAT_NO_STACK_PROTECT [[gnu::no_stack_protector]]
#endif
#endif
#ifndef PRNSTAT_NO_STACK_PROTECT
#if defined(_WIN32)
#error \
    "no known spelling of the no-stack-protector attribute: the entry routine would fail its own check"
#endif
#define PRNSTAT_NO_STACK_PROTECT
#endif
