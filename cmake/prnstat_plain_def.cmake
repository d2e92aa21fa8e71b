# prnstat_plain_def(INPUT OUTPUT): the module-definition file INPUT, whose
# export names carry the x86 __stdcall decoration (Name@bytes @ordinal), for
# x64, which has one calling convention and plain names: the same exports at
# the same ordinals with the @bytes dropped, written at configure time (and
# only when it changes, so that a new configure relinks nothing).
function(prnstat_plain_def input output)
  file(STRINGS ${input} lines REGEX "^[^;]")
  list(TRANSFORM lines REPLACE "^([ \t]*[A-Za-z_][A-Za-z0-9_]*)@[0-9]+([ \t]+@[0-9]+|)$" "\\1\\2")
  list(JOIN lines "\n" text)
  get_filename_component(name ${input} NAME)
  file(WRITE ${output}.new
       "; Made from ${name} for x64: the same exports under their plain names.\n${text}\n")
  configure_file(${output}.new ${output} COPYONLY)
  file(REMOVE ${output}.new)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${input})
endfunction()
