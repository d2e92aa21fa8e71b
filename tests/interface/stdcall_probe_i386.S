/* CallCountingPops: calls `function` with `count` 32-bit arguments, pushed
 * right to left as a caller pushes them, and stores in *popped how many bytes
 * of the stack the callee removed before returning: 4 per argument for a
 * __stdcall function, 0 for a __cdecl one. Returns the callee's EAX. The
 * caller's stack is restored whatever the callee did.
 *
 *   uint32_t __cdecl CallCountingPops(const void* function,
 *                                     const uint32_t* arguments,
 *                                     uint32_t count, uint32_t* popped);
 */
        .text
        .globl  _CallCountingPops
_CallCountingPops:
        pushl   %ebp
        movl    %esp, %ebp
        pushl   %esi
        pushl   %edi
        movl    12(%ebp), %esi          /* arguments */
        movl    16(%ebp), %ecx          /* count */
1:      testl   %ecx, %ecx              /* push arguments[count-1] .. arguments[0] */
        jz      2f
        pushl   -4(%esi,%ecx,4)
        decl    %ecx
        jmp     1b
2:      movl    %esp, %edi              /* the stack the callee is handed */
        calll   *8(%ebp)
        movl    %esp, %ecx
        subl    %edi, %ecx              /* bytes the callee removed */
        movl    20(%ebp), %edx
        movl    %ecx, (%edx)
        leal    -8(%ebp), %esp
        popl    %edi
        popl    %esi
        popl    %ebp
        ret
