// PRNSTAT_STACK_PROTECT: puts the stack protector on a function where the
// build protects the module's code (the Windows module, built with
// -fstack-protector-strong), also where the compiler would leave it out.
//
// The code that parses the printer's bytes carries it. A function that keeps
// no buffer of its own gets no protector from the compiler, and a function
// inlined into another takes that one's choice: so the packet parser, which
// reads the reply where it lies, and the two functions the parsers may be
// inlined into (CreateRecord, and the export that calls it) are marked.
#pragma once

#if defined(_WIN32) && defined(__has_cpp_attribute)
#if __has_cpp_attribute(gnu::stack_protect)
#define PRNSTAT_STACK_PROTECT [[gnu::stack_protect]]
#endif
#endif
#ifndef PRNSTAT_STACK_PROTECT
#define PRNSTAT_STACK_PROTECT
#endif

// PRNSTAT_NO_STACK_PROTECT: keeps the stack protector off a function that
// changes the guard, wherever the compiler knows the attribute (clang, which
// builds only the Linux fuzz targets and lints, does not spell it so).
#if defined(__has_cpp_attribute)
#if __has_cpp_attribute(gnu::no_stack_protector)
#define PRNSTAT_NO_STACK_PROTECT [[gnu::no_stack_protector]]
#endif
#endif
#ifndef PRNSTAT_NO_STACK_PROTECT
#define PRNSTAT_NO_STACK_PROTECT
#endif
