// What a Windows build with a compiler that knows no spelling of the
// no-stack-protector attribute sees: a test compiles this and expects the
// build to stop with the header's reason, rather than a module whose entry
// routine would fail its own stack check at every load.
#pragma clang diagnostic ignored "-Wbuiltin-macro-redefined"
#undef __has_cpp_attribute
#define __has_cpp_attribute(attribute) 0
#include "platform/stack_protect.h"
