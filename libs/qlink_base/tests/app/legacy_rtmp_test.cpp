// The public RTMP calls end to end: create, publish and the raw frames of
// a generated clip through ms::, into nginx-rtmp, whose recording ffprobe
// reads as H.264 and AAC.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../rtmp/rtmp_net_util.h"
#include "app_fixture.h"
#include "base/app/src/api.h"
#include "rtmppeer/media_files.h"
#include "testsupport/temp_dir.h"

namespace legacyrtmptest {
namespace {

TEST(QlinkMediaRtmp, PublishIntoNginxThroughThePublicCalls) {
  if (!rtmppeer::OnPath("ffmpeg") || !rtmppeer::OnPath("ffprobe")) GTEST_SKIP() << "ffmpeg or ffprobe not found";
  const std::string missing = rtmppeer::NginxRtmp::Missing();
  if (!missing.empty()) GTEST_SKIP() << missing;
  testsupport::TempDir dir{"msrtmp"};
  ASSERT_EQ("", rtmppeer::MakeMedia(dir.path(), "320x240", 25, 5));
  const std::vector<rtmppeer::MediaFrame> frames = rtmppeer::LoadFrames(dir.path(), 25);
  ASSERT_FALSE(frames.empty());
  rtmppeer::NginxRtmp nginx(dir.path() + "/nginx");
  ASSERT_TRUE(nginx.Start()) << nginx.ErrorLog();

  apptest::ScriptedReachability reachability;
  ASSERT_EQ(ms::init("app-rtmp", 3, 1, 2), 0);
  const int id = ms::rtmpCreate(rtmptest::Callbacks(false));
  ASSERT_GE(id, 10000);
  ASSERT_EQ(ms::rtmpPublish(id, nginx.Url("pub"), 5000), 0);
  ASSERT_TRUE(rtmptest::WaitEvent("publish", id)) << nginx.ErrorLog();
  for (const auto& f : frames) {
    const ms::RtmpCodecInfo info = rtmptest::InfoOf(f);
    ASSERT_EQ(ms::rtmpSendRawStream(id, f.data.data(), static_cast<unsigned>(f.data.size()), info), 0);
  }
  // Waits behind the queued sends on the same worker.
  EXPECT_EQ(ms::rtmpRelease(id), 0);
  EXPECT_EQ(ms::rtmpRelease(id), -2026);
  EXPECT_TRUE(nginx.WaitStreamClosed()) << nginx.ErrorLog();
  nginx.Stop();
  ms::destroy();
  if (auto monitor = AppleReachAdapater::ReachabilityImpl::shareInstance()) monitor->stop();

  const auto probe = rtmppeer::Run({"ffprobe", "-v", "error", "-show_entries", "stream=codec_name", "-of",
                                    "default=nw=1", dir.path() + "/nginx/rec/pub.flv"});
  const std::string text = probe.out + probe.err;
  EXPECT_NE(text.find("codec_name=h264\n"), std::string::npos) << text;
  EXPECT_NE(text.find("codec_name=aac\n"), std::string::npos) << text;
}

}  // namespace
}  // namespace legacyrtmptest
