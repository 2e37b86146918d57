// Names of parameterised cases that read as words: a case is named by what
// GoogleTest prints for its parameter (its PrintTo), with every run of
// characters a test name may not hold turned into one '_'.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace testsupport {

// The printed parameter as a test name: letters, digits and '_' only; a
// name that would start with nothing printable is the case's index.
inline std::string NameFromText(const std::string& text, size_t index) {
  std::string name;
  bool gap = false;
  for (const char c : text) {
    if (std::isalnum(static_cast<unsigned char>(c))) {
      if (gap && !name.empty()) name += '_';
      name += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  return name.empty() ? "case_" + std::to_string(index) : name;
}

// For INSTANTIATE_TEST_SUITE_P: the case's printed parameter as its name.
struct PrintedName {
  template <typename T>
  std::string operator()(const ::testing::TestParamInfo<T>& info) const {
    return NameFromText(::testing::PrintToString(info.param), info.index);
  }
};

}  // namespace testsupport
