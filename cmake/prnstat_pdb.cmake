# CodeView debug information and PDB files for the Windows binaries, which
# Visual Studio, WinDbg, dbghelp and crash-dump tools read.
#
# Every object is compiled with it; prnstat_pdb(TARGET) links TARGET's PDB
# beside it as <output name>.pdb. The image's debug directory names the PDB
# by its file name only (a debugger finds it beside the image or through its
# symbol path); sources are named relative to the repository, in the objects
# (the file prefix maps below) and in the PDB (the linker makes relative names
# absolute from -pdbsourcepath, here "." and so no folder at all). The PDB
# also keeps the link's command line: every file of the build that it names
# is named relative to the build folder (where the link runs). The compiler's
# command line, which clang would write into each object's build record with
# the build folder and every include folder in it, is left out. With no time
# stamp either, two builds in two folders give the same image and PDB.
add_compile_options(-g -gcodeview -gno-codeview-command-line -fdebug-compilation-dir=.
                    -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)

#
# The linker also copies the DWARF sections of mingw-w64's runtime objects
# into the image; they are stripped after the link, so the image carries no
# debug information of its own, only the PDB's name.
find_program(PRNSTAT_LLVM_OBJCOPY llvm-objcopy REQUIRED)
# Sets VARIABLE to the PDB that prnstat_pdb(TARGET) links (a generator
# expression).
function(prnstat_pdb_file variable target)
  set(${variable} "$<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.pdb"
      PARENT_SCOPE)
endfunction()
function(prnstat_pdb target)
  prnstat_pdb_file(pdb ${target})
  target_link_options(${target} PRIVATE
    "-Wl,--pdb=$<PATH:RELATIVE_PATH,${pdb},${PROJECT_BINARY_DIR}>"
    LINKER:-Xlink=-pdbaltpath:%_PDB% LINKER:-Xlink=-pdbsourcepath:.)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${PRNSTAT_LLVM_OBJCOPY} --strip-debug $<TARGET_FILE:${target}>
    COMMENT "DWARF sections of the runtime out of $<TARGET_FILE_NAME:${target}>")
endfunction()
