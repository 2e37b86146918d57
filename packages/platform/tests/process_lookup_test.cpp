#include "platform/process_lookup.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testsupport/wait.h"

namespace {

TEST(FindProcessByNameTest, ChildUnderChosenNameUntilItEnds) {
  const std::string name = "lookup" + std::to_string(::getpid() % 100000);
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::prctl(PR_SET_NAME, name.c_str());
    char c = 1;
    (void)!::write(ready[1], &c, 1);
    for (;;) ::pause();
  }
  char c = 0;
  ASSERT_EQ(::read(ready[0], &c, 1), 1);
  ::close(ready[0]);
  ::close(ready[1]);
  EXPECT_EQ(platform::FindProcessByName(name), child);
  EXPECT_EQ(platform::FindProcessByName(name.substr(0, name.size() - 1)), 0);
  EXPECT_EQ(platform::FindProcessByName(""), 0);
  ::kill(child, SIGTERM);
  // Ended but not yet reaped: no longer running.
  EXPECT_TRUE(testsupport::WaitFor([&] { return platform::FindProcessByName(name) == 0; }));
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(platform::FindProcessByName(name), 0);
}

}  // namespace
