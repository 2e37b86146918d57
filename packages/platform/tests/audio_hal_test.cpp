#include <gtest/gtest.h>

#include <cstring>

#include "platform/audio/simulated_audio_hal.h"

namespace {

using platform::AudioPropertyAddress;
using platform::SimulatedAudioHal;
namespace sel = platform::audio_selector;

TEST(SimulatedAudioHal, DevicesHaveDistinctNonZeroIdsAndTranslateFromUid) {
  SimulatedAudioHal hal;
  SimulatedAudioHal::DeviceSpec a;
  a.uid = "uid-a";
  a.name = "Speakers";
  auto ida = hal.AddDevice(a);
  SimulatedAudioHal::DeviceSpec b;
  b.uid = "uid-b";
  auto idb = hal.AddDevice(b);
  EXPECT_NE(ida, 0u);
  EXPECT_NE(ida, idb);
  EXPECT_NE(ida, platform::kAudioSystemObjectId);

  uint32_t size = 0;
  ASSERT_EQ(hal.GetPropertyDataSize(platform::kAudioSystemObjectId, {sel::kDevices}, 0, nullptr, &size), 0);
  EXPECT_EQ(size, 8u);
  platform::AudioObjectId found = 0;
  size = sizeof(found);
  ASSERT_EQ(hal.GetPropertyData(platform::kAudioSystemObjectId, {sel::kTranslateUidToDevice}, 5, "uid-b", &size,
                                &found),
            0);
  EXPECT_EQ(found, idb);
  ASSERT_EQ(hal.GetPropertyData(platform::kAudioSystemObjectId, {sel::kTranslateUidToDevice}, 4, "none", &size,
                                &found),
            0);
  EXPECT_EQ(found, 0u);

  hal.RemoveDevice(ida);
  size = 0;
  hal.GetPropertyDataSize(platform::kAudioSystemObjectId, {sel::kDevices}, 0, nullptr, &size);
  EXPECT_EQ(size, 4u);
  uint32_t cut = 8;
  char name[8];
  EXPECT_NE(hal.GetPropertyData(ida, {sel::kDeviceName}, 0, nullptr, &cut, name), 0);
}

TEST(SimulatedAudioHal, NameIsCutToTheBufferAndTerminated) {
  SimulatedAudioHal hal;
  SimulatedAudioHal::DeviceSpec spec;
  spec.name = "A long device name";
  auto id = hal.AddDevice(spec);
  char buf[7];
  uint32_t size = sizeof(buf);
  ASSERT_EQ(hal.GetPropertyData(id, {sel::kDeviceName}, 0, nullptr, &size, buf), 0);
  EXPECT_STREQ(buf, "A long");
}

TEST(SimulatedAudioHal, WritesAreLoggedChangeValuesAndNotifyListeners) {
  SimulatedAudioHal hal;
  SimulatedAudioHal::DeviceSpec spec;
  spec.driver_properties = true;
  auto id = hal.AddDevice(spec);
  int calls = 0;
  auto token = hal.AddPropertyListener(id, {sel::kPort}, [&](platform::AudioObjectId o, const AudioPropertyAddress& a) {
    EXPECT_EQ(o, id);
    EXPECT_EQ(a.selector, sel::kPort);
    ++calls;
  });
  int32_t port = 4321;
  EXPECT_EQ(hal.SetPropertyData(id, {sel::kPort}, 0, nullptr, sizeof(port), &port), 0);
  EXPECT_EQ(hal.Port(id), 4321);
  EXPECT_EQ(calls, 1);
  // The same value again changes nothing and notifies nobody.
  hal.SetPropertyData(id, {sel::kPort}, 0, nullptr, sizeof(port), &port);
  EXPECT_EQ(calls, 1);
  // Wrong size, read-only property, failure injection.
  uint16_t small = 1;
  EXPECT_EQ(hal.SetPropertyData(id, {sel::kPort}, 0, nullptr, sizeof(small), &small),
            platform::audio_status::kBadPropertySize);
  EXPECT_EQ(hal.SetPropertyData(id, {sel::kDeviceName}, 0, nullptr, 2, "x"),
            platform::audio_status::kIllegalOperation);
  hal.FailWrite(id, sel::kPort, 77);
  port = 1;
  EXPECT_EQ(hal.SetPropertyData(id, {sel::kPort}, 0, nullptr, sizeof(port), &port), 77);
  EXPECT_EQ(hal.Port(id), 4321);
  auto writes = hal.Writes();
  ASSERT_EQ(writes.size(), 5u);
  EXPECT_EQ(writes[0].status, 0);
  EXPECT_EQ(writes[4].status, 77);
  hal.RemovePropertyListener(token);
  hal.ClearFailures();
  port = 2;
  hal.SetPropertyData(id, {sel::kPort}, 0, nullptr, sizeof(port), &port);
  EXPECT_EQ(calls, 1);
}

TEST(SimulatedAudioHal, ReadFailuresAtEachStep) {
  SimulatedAudioHal hal;
  hal.AddDevice({});
  uint32_t size = 0;
  hal.FailRead(platform::kAudioSystemObjectId, sel::kDevices, SimulatedAudioHal::ReadStep::kSize, 5);
  EXPECT_EQ(hal.GetPropertyDataSize(platform::kAudioSystemObjectId, {sel::kDevices}, 0, nullptr, &size), 5);
  hal.ClearFailures();
  hal.FailRead(platform::kAudioSystemObjectId, sel::kDevices, SimulatedAudioHal::ReadStep::kData, 6);
  EXPECT_EQ(hal.GetPropertyDataSize(platform::kAudioSystemObjectId, {sel::kDevices}, 0, nullptr, &size), 0);
  uint32_t ids[4];
  size = sizeof(ids);
  EXPECT_EQ(hal.GetPropertyData(platform::kAudioSystemObjectId, {sel::kDevices}, 0, nullptr, &size, ids), 6);
}

TEST(SimulatedAudioHal, DefaultOutputDeviceMustBeADevice) {
  SimulatedAudioHal hal;
  auto id = hal.AddDevice({});
  platform::AudioObjectId bad = 9999;
  EXPECT_NE(hal.SetPropertyData(platform::kAudioSystemObjectId, {sel::kDefaultOutputDevice}, 0, nullptr,
                                sizeof(bad), &bad),
            0);
  EXPECT_EQ(hal.SetPropertyData(platform::kAudioSystemObjectId, {sel::kDefaultOutputDevice}, 0, nullptr, sizeof(id),
                                &id),
            0);
  EXPECT_EQ(hal.DefaultOutputDevice(), id);
  hal.RemoveDevice(id);
  EXPECT_EQ(hal.DefaultOutputDevice(), 0u);
}

TEST(AudioHal, ScopedOverrideNests) {
  auto base = platform::CurrentAudioHal();
  ASSERT_NE(base, nullptr);
  auto a = std::make_shared<SimulatedAudioHal>();
  {
    platform::ScopedAudioHal scope_a(a);
    EXPECT_EQ(platform::CurrentAudioHal(), a);
    auto b = std::make_shared<SimulatedAudioHal>();
    {
      platform::ScopedAudioHal scope_b(b);
      EXPECT_EQ(platform::CurrentAudioHal(), b);
    }
    EXPECT_EQ(platform::CurrentAudioHal(), a);
  }
  EXPECT_EQ(platform::CurrentAudioHal(), base);
}

}  // namespace
