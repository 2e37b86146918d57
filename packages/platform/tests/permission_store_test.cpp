// The simulated permission store and the running-application look-up by pid.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/permission/accessibility.h"
#include "platform/permission/permission_store.h"
#include "platform/window_list.h"

namespace {

TEST(PermissionStoreTest, GrantedByDefaultAndSetByTests) {
  auto previous = platform::PermissionStore::Set(std::make_shared<platform::SimulatedPermissionStore>());
  auto store = platform::SimulatedPermissions();
  ASSERT_NE(store, nullptr);
  EXPECT_TRUE(store->AccessibilityTrusted());
  EXPECT_EQ(store->LocationStatus(), 3);
  EXPECT_EQ(store->BluetoothAuthorization(), 3);
  EXPECT_EQ(store->MicrophoneStatus(), 3);

  // The accessibility query answers from the store, both ways.
  EXPECT_TRUE(platform::AccessibilityTrusted());
  store->SetAccessibilityTrusted(false);
  EXPECT_FALSE(platform::AccessibilityTrusted());
  platform::SetAccessibilityTrusted(true);
  EXPECT_TRUE(store->AccessibilityTrusted());

  EXPECT_TRUE(store->PromptAccessibility());
  store->RequestLocationAlways();
  store->RequestLocationAlways();
  store->CreateCentralManager();
  store->RequestMicrophone();
  EXPECT_EQ(store->accessibility_prompts(), 1);
  EXPECT_EQ(store->location_requests(), 2);
  EXPECT_EQ(store->central_managers(), 1);
  EXPECT_EQ(store->microphone_requests(), 1);
  platform::PermissionStore::Set(previous);
}

TEST(RunningApplicationTest, LookUpByPid) {
  const auto self = platform::RunningApplicationWithPid(static_cast<uint32_t>(::getpid()));
  ASSERT_TRUE(self.has_value());
  EXPECT_EQ(self->pid, static_cast<uint32_t>(::getpid()));
  EXPECT_EQ(self->executable_name, "platform_tests");

  EXPECT_EQ(platform::RunningApplicationWithPid(0), std::nullopt);
  EXPECT_EQ(platform::RunningApplicationWithPid(0xfffffff0u), std::nullopt);

  // A child that has exited but is not yet reaped no longer counts either.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) ::_exit(0);
  siginfo_t info{};
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOWAIT), 0);
  EXPECT_EQ(platform::RunningApplicationWithPid(static_cast<uint32_t>(child)), std::nullopt);
  ::waitpid(child, nullptr, 0);
  EXPECT_EQ(platform::RunningApplicationWithPid(static_cast<uint32_t>(child)), std::nullopt);
}

}  // namespace
