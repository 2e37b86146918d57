#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "byod/common/byod_types.h"

namespace vexa {
namespace byod {
namespace {

using json = nlohmann::json;

CameraCapability Mode(int32_t w, int32_t h, const std::string& codec, int32_t fps = 30) {
  CameraCapability c;
  c.resolution = {w, h};
  c.maxFps = fps;
  c.codec = codec;
  c.pixelFormat = PixelFormat::kNV12;
  return c;
}

TEST(ByodJson, DeviceReadingTable) {
  enum Outcome { kOk, kOutOfRange, kTypeError };
  struct Case {
    const char* text;
    Outcome outcome;
  } cases[] = {
      {R"({"id":7,"type":1,"name":"Cam"})", kOk},
      {R"({"id":7,"type":1,"name":"Cam","default":1,"inUse":"yes"})", kOk},
      {R"({"id":7,"type":1})", kOutOfRange},
      {R"({"id":"7","type":1,"name":"Cam"})", kTypeError},
      {R"({"id":7,"type":"1","name":"Cam"})", kTypeError},
      {R"({"id":7,"type":1,"name":5})", kTypeError},
      {R"({"type":1,"name":"Cam"})", kOutOfRange},
      // Integers only, and only those the field holds.
      {R"({"id":7.0,"type":1,"name":"Cam"})", kTypeError},
      {R"({"id":-7,"type":1,"name":"Cam"})", kTypeError},
      {R"({"id":7,"type":4294967296,"name":"Cam"})", kTypeError},
      {R"({"id":7,"type":-1e300,"name":"Cam"})", kTypeError},
      {R"({"id":7,"type":true,"name":"Cam"})", kTypeError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const json j = json::parse(c.text);
    DeviceInfo info;
    switch (c.outcome) {
      case kOk:
        ASSERT_NO_THROW(info = j.get<DeviceInfo>());
        EXPECT_EQ(info.id, 7u);
        EXPECT_EQ(info.type, DeviceType::kCamera);
        EXPECT_EQ(info.name, "Cam");
        EXPECT_FALSE(info.isDefault);
        EXPECT_FALSE(info.inUse);
        break;
      case kOutOfRange:
        EXPECT_THROW(j.get<DeviceInfo>(), json::out_of_range);
        break;
      case kTypeError:
        EXPECT_THROW(j.get<DeviceInfo>(), json::type_error);
        break;
    }
  }
}

TEST(ByodJson, DeviceFlagsAreReadWhenBoolean) {
  auto info = json::parse(R"({"id":1,"type":2,"name":"M","default":true,"inUse":true})").get<DeviceInfo>();
  EXPECT_TRUE(info.isDefault);
  EXPECT_TRUE(info.inUse);
  EXPECT_EQ(info.type, DeviceType::kMic);
}

TEST(ByodJson, CameraModeLowersCodecAndMapsUnknownPixelFormat) {
  auto mode = json::parse(R"({"resolution":{"width":1280,"height":720},"maxFps":25,"codec":"H264","pixelFormat":"nv12"})")
                  .get<CameraCapability>();
  EXPECT_EQ(mode.codec, "h264");
  EXPECT_EQ(static_cast<int32_t>(mode.pixelFormat), 16);
  EXPECT_EQ(mode.resolution, (Resolution{1280, 720}));
  EXPECT_EQ(mode.maxFps, 25);
  EXPECT_EQ(json(mode).at("pixelFormat"), "Unknown");
}

TEST(ByodJson, CameraModeNeedsEveryKey) {
  const json full = json::parse(R"({"resolution":{"width":1,"height":2},"maxFps":3,"codec":"h264","pixelFormat":"NV12"})");
  for (const auto& path : {"/resolution", "/resolution/width", "/resolution/height", "/maxFps", "/codec", "/pixelFormat"}) {
    SCOPED_TRACE(path);
    json broken = full;
    json::json_pointer ptr(path);
    broken[ptr.parent_pointer()].erase(ptr.back());
    EXPECT_THROW(broken.get<CameraCapability>(), json::out_of_range);
  }
  json wrong = full;
  wrong["maxFps"] = "30";
  EXPECT_THROW(wrong.get<CameraCapability>(), json::type_error);
}

TEST(ByodJson, WritingKeepsTheValueUnchanged) {
  CameraCapability mode = Mode(640, 480, "H265");
  EXPECT_EQ(json(mode).at("codec"), "h265");
  EXPECT_EQ(mode.codec, "H265");
}

TEST(ByodJson, PcmFormatNeedsEveryKey) {
  const json full = json::parse(R"({"sampleRate":48000,"channels":2,"samplesPerPacket":960,"bitDepth":16})");
  auto pcm = full.get<PcmFormat>();
  EXPECT_EQ(pcm.sampleRate, 48000u);
  EXPECT_EQ(pcm.channels, 2u);
  EXPECT_EQ(pcm.samplesPerPacket, 960u);
  EXPECT_EQ(pcm.bitDepth, 16u);
  for (const auto& key : {"sampleRate", "channels", "samplesPerPacket", "bitDepth"}) {
    SCOPED_TRACE(key);
    json broken = full;
    broken.erase(key);
    EXPECT_THROW(broken.get<PcmFormat>(), json::out_of_range);
  }
  // A float, negative or too large value is a bad field, never a cast.
  for (const char* value : {"3.955e11", "48000.0", "-1", "4294967296", "\"48000\""}) {
    SCOPED_TRACE(value);
    json broken = full;
    broken["sampleRate"] = json::parse(value);
    EXPECT_THROW(broken.get<PcmFormat>(), json::type_error);
  }
}

TEST(ByodJson, VectorsReadElementByElement) {
  auto list = json::parse(R"([{"id":3,"type":2,"name":"a"},{"id":4,"type":1,"name":"b","inUse":true}])")
                  .get<std::vector<DeviceInfo>>();
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].id, 4u);
  EXPECT_TRUE(list[1].inUse);
  EXPECT_THROW(json::parse(R"([{"id":3,"type":2,"name":"a"},{"id":4}])").get<std::vector<DeviceInfo>>(),
               json::out_of_range);
}

TEST(ByodText, GoldenModeAndDevice) {
  EXPECT_EQ(ToString(Mode(1920, 1080, "h264")),
            R"({"codec":"h264","maxFps":30,"pixelFormat":"NV12","resolution":{"height":1080,"width":1920}})");
  DeviceInfo device{7, DeviceType::kCamera, "Kamera \xC3\x9C", true, false};
  EXPECT_EQ(ToString(device), "{\"default\":true,\"id\":7,\"inUse\":false,\"name\":\"Kamera \xC3\x9C\",\"type\":1}");
  // Written and read back it is the same device.
  EXPECT_EQ(json(device).get<DeviceInfo>(), device);
}

TEST(ByodText, BrokenUtf8NameRaisesTypeError) {
  DeviceInfo device{1, DeviceType::kMic, "bad \xFF", false, false};
  EXPECT_THROW(ToString(device), json::type_error);
}

TEST(ByodText, EnumerationTexts) {
  struct Case {
    std::string got;
    const char* want;
  } cases[] = {
      {ToString(static_cast<DeviceType>(1)), "Camera"},
      {ToString(static_cast<DeviceType>(2)), "Mic"},
      {ToString(static_cast<DeviceType>(255)), "Unknow"},
      {ToString(static_cast<DeviceType>(3)), ""},
      {ToString(static_cast<AudioCodec>(0)), "opus"},
      {ToString(static_cast<AudioCodec>(1)), "pcm"},
      {ToString(static_cast<AudioCodec>(255)), "unknown"},
      {ToString(static_cast<AudioCodec>(7)), ""},
      {ToString(static_cast<ErrorCode>(0)), "Success"},
      {ToString(static_cast<ErrorCode>(-9003)), "UnknowDeviceId"},
      {ToString(static_cast<ErrorCode>(-9013)), "DeviceRemoved"},
      {ToString(static_cast<ErrorCode>(-9255)), "Unknow"},
      {ToString(static_cast<ErrorCode>(-9999)), "Undefined(-9999)"},
      {ToString(static_cast<PixelFormat>(8)), "NV12"},
      {ToString(static_cast<PixelFormat>(15)), "ARGB32"},
      {ToString(static_cast<PixelFormat>(42)), "Unknown"},
      {ToString(static_cast<MessageId>(1)), "[BYOD]QueryDeviceList"},
      {ToString(static_cast<MessageId>(100)), "[BYOD]ReponseDeviceList"},
      {ToString(static_cast<MessageId>(101)), "[BYOD]ReponseStart"},
      {ToString(static_cast<MessageId>(204)), "[BYOD]FrameRateFeedback"},
      {ToString(static_cast<MessageId>(999)), "[BYOD]Unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(ByodText, PixelFormatFromString) {
  struct Case {
    const char* name;
    int32_t want;
  } cases[] = {{"NV12", 8}, {"I444", 0}, {"ARGB32", 15}, {"Unknown", 16}, {"nv12", 16}, {"", 16}, {"NV12 ", 16}};
  for (const auto& c : cases) EXPECT_EQ(static_cast<int32_t>(PixelFormatFromString(c.name)), c.want) << c.name;
  // Every name maps back to its value.
  for (const auto& [format, name] : kPixelFormatString) EXPECT_EQ(PixelFormatFromString(name), format);
}

TEST(ByodModes, FilterKeepsAcceptedCodecsInOrder) {
  std::vector<CameraCapability> modes{Mode(1, 1, "h264"), Mode(2, 2, "h265"), Mode(3, 3, "h264")};
  auto kept = Filter(modes, {"h264"});
  ASSERT_EQ(kept.size(), 2u);
  EXPECT_EQ(kept[0].resolution.width, 1);
  EXPECT_EQ(kept[1].resolution.width, 3);
  EXPECT_TRUE(Filter(modes, {}).empty());
  EXPECT_TRUE(Filter(modes, {"H264"}).empty()) << "case-sensitive";
  EXPECT_EQ(Filter({Mode(4, 4, "")}, {""}).size(), 1u);
}

TEST(ByodModes, SortByPreference) {
  const std::vector<Resolution> pref{{1280, 720}, {1920, 1080}};
  auto sorted = Sort({Mode(640, 480, "h264"), Mode(1920, 1080, "h264"), Mode(1280, 720, "h264")}, pref);
  ASSERT_EQ(sorted.size(), 3u);
  EXPECT_EQ(sorted[0].resolution, (Resolution{1280, 720}));
  EXPECT_EQ(sorted[1].resolution, (Resolution{1920, 1080}));
  EXPECT_EQ(sorted[2].resolution, (Resolution{640, 480}));

  // Equal ranks: either order, all kept.
  auto tied = Sort({Mode(800, 600, "h264", 1), Mode(1280, 720, "h264", 15), Mode(1280, 720, "h264", 30),
                    Mode(320, 240, "h264", 2)},
                   pref);
  ASSERT_EQ(tied.size(), 4u);
  EXPECT_EQ(tied[0].resolution, (Resolution{1280, 720}));
  EXPECT_EQ(tied[1].resolution, (Resolution{1280, 720}));
  EXPECT_EQ(tied[0].maxFps + tied[1].maxFps, 45);
  EXPECT_EQ(tied[2].maxFps + tied[3].maxFps, 3);
  EXPECT_TRUE(Sort({}, pref).empty());
}

}  // namespace
}  // namespace byod
}  // namespace vexa
