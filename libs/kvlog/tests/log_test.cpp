#include <gtest/gtest.h>
#include "kvlog/log_fmt.h"
TEST(Placeholder, Builds) { EXPECT_STREQ(kvlog::FileName("a/b.cpp"), "b.cpp"); }
