#include <gtest/gtest.h>

#include <string>

#include "orrin/utils/videotoolbox/VTCompressUtils.h"
#include "platform/system_version.h"
#include "platform/video/compression_session.h"
#include "testsupport/log_file.h"

namespace {

using platform::VideoCompressionSession;

const char* const kProbeLines[] = {
    "create lowLatency vt comporess start",
    "create lowLatency vt comporess session",
    "create vt comporess success",
    "destory lowLatency vt comporess",
    "Error when create compression session: code = ",
    "recreate vt comporess session",
    "Error when recreate compression session: code = ",
};

// Lines of the own log that hold the text, counted from a mark so that the
// cases also hold when they share a process.
class ProbeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    VideoCompressionSession::ClearTestHooks();
    for (const char* line : kProbeLines) marks_.push_back(testsupport::GrepOwnLog(line).size());
  }
  void TearDown() override { VideoCompressionSession::ClearTestHooks(); }

  size_t NewLines(const std::string& text) {
    for (size_t i = 0; i < std::size(kProbeLines); ++i) {
      if (text.rfind(kProbeLines[i], 0) == 0) return testsupport::GrepOwnLog(text).size() - marks_[i];
    }
    ADD_FAILURE() << "not a probe line: " << text;
    return 0;
  }

  std::vector<size_t> marks_;
};

TEST_F(ProbeTest, DoesNothingBeforeTwelvePointOne) {
  platform::ScopedSystemVersion version({12, 0, 0});
  VTCompressCreateAndDestory();
  EXPECT_TRUE(VideoCompressionSession::Records().empty());
  for (const char* line : kProbeLines) EXPECT_EQ(NewLines(line), 0u) << line;
}

TEST_F(ProbeTest, CreatesPreparesAndDestroysOneLowLatencySession) {
  platform::ScopedSystemVersion version({12, 1, 0});
  VTCompressCreateAndDestory();
  const auto records = VideoCompressionSession::Records();
  ASSERT_EQ(records.size(), 1u);
  const auto& r = *records[0];
  EXPECT_EQ(r.width, 1920);
  EXPECT_EQ(r.height, 1080);
  EXPECT_EQ(r.codec, platform::kVideoCodecTypeH264);
  EXPECT_TRUE(r.encoder_spec.enable_hardware_accelerated_encoder);
  ASSERT_TRUE(r.encoder_spec.enable_low_latency_rate_control.has_value());
  EXPECT_TRUE(*r.encoder_spec.enable_low_latency_rate_control);
  EXPECT_FALSE(r.source_attributes.has_value());
  EXPECT_TRUE(r.frames.empty());
  EXPECT_TRUE(r.prepared);
  EXPECT_TRUE(r.completed);
  EXPECT_TRUE(r.invalidated);
  for (const char* line : {"create lowLatency vt comporess start", "create lowLatency vt comporess session",
                           "create vt comporess success", "destory lowLatency vt comporess"}) {
    EXPECT_EQ(NewLines(line), 1u) << line;
  }
  EXPECT_EQ(NewLines("recreate vt comporess session"), 0u);
}

TEST_F(ProbeTest, RetriesOnceWithoutLowLatency) {
  platform::ScopedSystemVersion version({13, 4, 1});
  VideoCompressionSession::InjectCreateStatuses({platform::kCompressionCouldNotFindEncoderErr});
  VTCompressCreateAndDestory();
  const auto records = VideoCompressionSession::Records();
  ASSERT_EQ(records.size(), 1u);
  EXPECT_TRUE(records[0]->encoder_spec.enable_hardware_accelerated_encoder);
  EXPECT_FALSE(records[0]->encoder_spec.enable_low_latency_rate_control.has_value());
  EXPECT_TRUE(records[0]->invalidated);
  EXPECT_EQ(NewLines("Error when create compression session: code = -12908"), 1u);
  EXPECT_EQ(NewLines("recreate vt comporess session"), 1u);
  EXPECT_EQ(NewLines("create vt comporess success"), 1u);
  EXPECT_EQ(NewLines("destory lowLatency vt comporess"), 1u);
}

TEST_F(ProbeTest, GivesUpAfterTheSecondFailure) {
  platform::ScopedSystemVersion version({12, 1, 0});
  VideoCompressionSession::InjectCreateStatuses(
      {platform::kCompressionCouldNotFindEncoderErr, platform::kCompressionParameterErr});
  VTCompressCreateAndDestory();
  EXPECT_TRUE(VideoCompressionSession::Records().empty());
  EXPECT_EQ(NewLines("Error when create compression session: code = -12908"), 1u);
  EXPECT_EQ(NewLines("recreate vt comporess session"), 1u);
  EXPECT_EQ(NewLines("Error when recreate compression session: code = -12902"), 1u);
  EXPECT_EQ(NewLines("create vt comporess success"), 0u);
  EXPECT_EQ(NewLines("destory lowLatency vt comporess"), 0u);
}

}  // namespace
