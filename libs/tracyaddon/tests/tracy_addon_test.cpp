#include <gtest/gtest.h>
#include "tracyplus/profiler.h"
TEST(Placeholder, Builds) { EXPECT_FALSE(tracyplus::Preprocess()); }
