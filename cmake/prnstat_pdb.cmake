# CodeView debug information and PDB files for the Windows binaries, which
# Visual Studio, WinDbg, dbghelp and crash-dump tools read.
#
# Every object is compiled with it; prnstat_pdb(TARGET) links TARGET's PDB
# beside it as <output name>.pdb. The image's debug directory names the PDB
# by its file name only (a debugger finds it beside the image or through its
# symbol path); sources are named relative to the repository, in the objects
# (the file prefix maps below) and in the PDB (the linker makes relative names
# absolute from -pdbsourcepath, here "." and so no folder at all). With no
# time stamp either, two builds in two folders give the same image and PDB.
add_compile_options(-g -gcodeview -fdebug-compilation-dir=.
                    -ffile-prefix-map=${PROJECT_SOURCE_DIR}/=
                    -ffile-prefix-map=${PROJECT_BINARY_DIR}/=)

function(prnstat_pdb target)
  target_link_options(${target} PRIVATE
    -Wl,--pdb=$<TARGET_FILE_DIR:${target}>/$<TARGET_FILE_BASE_NAME:${target}>.pdb
    LINKER:-Xlink=-pdbaltpath:%_PDB% LINKER:-Xlink=-pdbsourcepath:.)
endfunction()
