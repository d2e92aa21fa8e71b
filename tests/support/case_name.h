// Names parameterised test cases after the `name` member of their row.
#pragma once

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
