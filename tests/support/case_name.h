// Names parameterised test cases after the `name` member of their row.
#pragma once

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace prnstat::test {

struct CaseName {
  template <typename Row>
  std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
    return row.param.name;
  }
};

}  // namespace prnstat::test

// Put inside a test file's unnamed namespace: GoogleTest then prints a row of
// a case table as its name, instead of dumping its bytes (padding included).
#define PRNSTAT_PRINT_ROWS_BY_NAME                                               \
  template <typename Row>                                                        \
  requires requires(const Row& row) {                                            \
    row.name;                                                                    \
  }                                                                              \
  [[maybe_unused]] std::ostream& operator<<(std::ostream& out, const Row& row) { \
    return out << row.name;                                                      \
  }
