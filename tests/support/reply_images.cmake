# prnstat_reply_images: the reply images of support/reply_builders.h, which the
# tests, the fuzz targets and the benchmarks all build their replies with.
# Each of those folders includes this file; whichever comes first defines the
# library. It needs nothing but the standard library.
include_guard(GLOBAL)
add_library(prnstat_reply_images STATIC ${CMAKE_CURRENT_LIST_DIR}/reply_builders.cpp)
target_include_directories(prnstat_reply_images PUBLIC ${PROJECT_SOURCE_DIR}/tests)
target_link_libraries(prnstat_reply_images PRIVATE prnstat_warnings)
