// main() of the survey and about dialog tests: no application in the parent,
// so the logger is built in each case's child and its lines land in the
// child's own log file.
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
