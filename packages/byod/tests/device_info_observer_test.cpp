#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "byod/common/device_info_observer.h"
#include "testsupport/log_file.h"

namespace vexa {
namespace byod {
namespace {

DeviceInfo Dev(DeviceId id, bool inUse = false) { return DeviceInfo{id, DeviceType::kCamera, fmt::format("d{}", id), false, inUse}; }

std::string Ids(const std::vector<DeviceInfo>& list) {
  std::string text;
  for (const auto& d : list) text += (text.empty() ? "" : ", ") + std::to_string(d.id);
  return "[" + text + "]";
}

class ObserverRecorder : public ObserverBase {
 public:
  explicit ObserverRecorder(DeviceInfoObserver& observer) {
    Connect(observer.DeviceAdded, [this, &observer](const DeviceInfo& d) {
      events.push_back(fmt::format("Added {}", d.id));
      seen_during_slots.push_back(Ids(observer.GetList()));
    });
    Connect(observer.DeviceRemoved, [this, &observer](const DeviceInfo& d) {
      events.push_back(fmt::format("Removed {}", d.id));
      seen_during_slots.push_back(Ids(observer.GetList()));
    });
    Connect(observer.ListChanged, [this](const std::vector<DeviceInfo>& list) {
      events.push_back("ListChanged " + Ids(list));
    });
  }
  std::vector<std::string> Take() {
    auto taken = std::move(events);
    events.clear();
    return taken;
  }
  std::vector<std::string> events;
  std::vector<std::string> seen_during_slots;
};

TEST(DeviceInfoObserver, UpdateSequence) {
  using V = std::vector<std::string>;
  DeviceInfoObserver observer;
  ObserverRecorder rec(observer);
  struct Step {
    std::vector<DeviceInfo> list;
    V want;
    V seen;  // GetList while Added/Removed slots run
  } steps[] = {
      {{Dev(7), Dev(3)}, {"Added 3", "Added 7", "ListChanged [3, 7]"}, {"[]", "[]"}},
      {{Dev(3), Dev(7)}, {}, {}},
      {{Dev(7), Dev(9)}, {"Added 9", "Removed 3", "ListChanged [7, 9]"}, {"[3, 7]", "[3, 7]"}},
      {{Dev(7, true), Dev(9)}, {"ListChanged [7, 9]"}, {}},
      {{}, {"Removed 7", "Removed 9", "ListChanged []"}, {"[7, 9]", "[7, 9]"}},
      {{}, {}, {}},
  };
  for (size_t i = 0; i < std::size(steps); ++i) {
    SCOPED_TRACE(i);
    rec.seen_during_slots.clear();
    observer.UpdateList(steps[i].list);
    EXPECT_EQ(rec.Take(), steps[i].want);
    EXPECT_EQ(rec.seen_during_slots, steps[i].seen);
    if (i == 0) {
      EXPECT_EQ(Ids(observer.GetList()), "[3, 7]");
    }
    if (i == 3) {
      EXPECT_TRUE(observer.Get(7).inUse);
    }
  }
}

TEST(DeviceInfoObserver, LookUps) {
  DeviceInfoObserver observer;
  observer.UpdateList({Dev(5), Dev(2)});
  EXPECT_TRUE(observer.Exist(5));
  EXPECT_EQ(observer.Get(5), Dev(5));
  const DeviceInfo missing = observer.Get(6);
  EXPECT_EQ(missing, DeviceInfo::NotFound());
  EXPECT_EQ(missing.id, 0xFFFFFFFFFFFFFFFFull);
  EXPECT_EQ(static_cast<uint32_t>(missing.type), 255u);
  EXPECT_TRUE(missing.name.empty());
  EXPECT_FALSE(missing.isDefault || missing.inUse);
  EXPECT_FALSE(observer.Exist(6));
}

TEST(DeviceInfoObserver, CameraCapabilities) {
  DeviceInfoObserver observer;
  try {
    observer.GetCameraCapabilities(42);
    FAIL() << "no throw";
  } catch (const std::out_of_range& e) {
    EXPECT_STREQ(e.what(), "unordered_map::at: key not found");
  }
  observer.UpdateCapabilities(42, {});
  EXPECT_TRUE(observer.GetCameraCapabilities(42).empty());

  CameraCapability a{{1280, 720}, 30, "h264", PixelFormat::kNV12};
  CameraCapability b{{640, 480}, 15, "h264", PixelFormat::kI420};
  observer.UpdateCapabilities(43, {a, b});
  auto stored = observer.GetCameraCapabilities(43);
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[1].resolution, (Resolution{640, 480}));
  EXPECT_EQ(testsupport::GrepOwnLog("Camera capabilities for device_id=43, total count=2").size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("\t\t[0] camera capability: " + ToString(a)).size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("\t\t[1] camera capability: " + ToString(b)).size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("Camera capabilities for device_id=42, total count=0").size(), 1u);
}

TEST(DeviceInfoObserver, ModeWithBrokenTextIsStoredAndLogged) {
  DeviceInfoObserver observer;
  CameraCapability broken{{1, 1}, 1, "h26\xFF", PixelFormat::kNV12};
  EXPECT_NO_THROW(observer.UpdateCapabilities(44, {broken}));
  EXPECT_EQ(observer.GetCameraCapabilities(44).size(), 1u);
  EXPECT_EQ(testsupport::GrepOwnLog("\t\t[0] camera capability: [json.exception.type_error.316]").size(), 1u);
}

TEST(ObserverBase, ConnectionsEndWithTheObserverAndGroupsOrderSlots) {
  DeviceInfoObserver observer;
  std::vector<std::string> calls;
  auto late = std::make_unique<ObserverBase>();
  late->Connect(observer.ListChanged, 0, [&](const std::vector<DeviceInfo>&) { calls.push_back("g0"); });
  ObserverBase early;
  early.Connect(observer.ListChanged, -10, [&](const std::vector<DeviceInfo>&) { calls.push_back("g-10"); });
  observer.UpdateList({Dev(1)});
  EXPECT_EQ(calls, (std::vector<std::string>{"g-10", "g0"}));
  late.reset();
  calls.clear();
  observer.UpdateList({Dev(2)});
  EXPECT_EQ(calls, (std::vector<std::string>{"g-10"}));
}

}  // namespace
}  // namespace byod
}  // namespace vexa
