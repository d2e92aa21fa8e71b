# Runs prnstat_reply_files into an empty folder and fails unless the committed
# samples (samples/, all but README.md) and seed corpora (fuzz/corpus/) are
# exactly the files it writes, byte for byte.
#   cmake -DGENERATOR=... -DSOURCE_DIR=... -DOUT=... -P check_reply_files.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${GENERATOR} ${OUT}/samples ${OUT}/corpus
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "prnstat_reply_files failed: ${status}")
endif()

set(problems "")
foreach(pair "samples;samples" "corpus;fuzz/corpus")
  list(GET pair 0 made_dir)
  list(GET pair 1 committed_dir)
  file(GLOB_RECURSE made RELATIVE ${OUT}/${made_dir} ${OUT}/${made_dir}/*)
  file(GLOB_RECURSE committed RELATIVE ${SOURCE_DIR}/${committed_dir}
       ${SOURCE_DIR}/${committed_dir}/*)
  list(REMOVE_ITEM committed README.md)
  foreach(name IN LISTS committed)
    if(NOT name IN_LIST made)
      string(APPEND problems "  ${committed_dir}/${name}: committed, not made by the builder\n")
    endif()
  endforeach()
  foreach(name IN LISTS made)
    if(NOT name IN_LIST committed)
      string(APPEND problems "  ${committed_dir}/${name}: made by the builder, not committed\n")
      continue()
    endif()
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT}/${made_dir}/${name}
                            ${SOURCE_DIR}/${committed_dir}/${name}
                    RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
      string(APPEND problems "  ${committed_dir}/${name}: differs from what the builder makes\n")
    endif()
  endforeach()
endforeach()
if(problems)
  message(FATAL_ERROR "The committed reply files are not what the builder makes "
                      "(cmake --build --preset linux64 --target reply_files writes them):\n"
                      "${problems}")
endif()
