#include <gtest/gtest.h>

#include "platform/workspace/application_reopen.h"

namespace {

TEST(ApplicationReopen, TheHandlerAnswersReopenRequests) {
  auto hook = platform::ApplicationReopen::Default();
  ASSERT_NE(hook, nullptr);
  EXPECT_EQ(hook->Name(), "simulated");
  // Without a handler the system goes on as usual.
  EXPECT_FALSE(hook->HasHandler());
  EXPECT_TRUE(hook->Reopen(true));
  EXPECT_FALSE(hook->AddHandler(nullptr));

  int original_calls = 0;
  EXPECT_TRUE(hook->AddHandler([&] {
    ++original_calls;
    return false;
  }));
  EXPECT_FALSE(hook->AddHandler([] { return true; }));
  EXPECT_FALSE(hook->Reopen(false));
  EXPECT_EQ(original_calls, 1);

  int new_calls = 0;
  auto previous = hook->ReplaceHandler([&] {
    ++new_calls;
    return true;
  });
  ASSERT_TRUE(previous);
  EXPECT_FALSE(previous());
  EXPECT_TRUE(hook->Reopen(true));
  EXPECT_TRUE(hook->Reopen(false));
  EXPECT_EQ(new_calls, 2);
  EXPECT_EQ(original_calls, 2);
  // Replacing where there is none adds.
  EXPECT_TRUE(hook->ReplaceHandler(nullptr));
  EXPECT_FALSE(hook->ReplaceHandler([] { return true; }));
  EXPECT_TRUE(hook->HasHandler());
}

}  // namespace
