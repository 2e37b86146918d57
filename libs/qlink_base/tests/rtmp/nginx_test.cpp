// The RTMP client against real programs on loopback: publishing into
// nginx-rtmp (which records the stream), playing a stream that ffmpeg
// publishes into nginx, and publishing to ffmpeg's one-shot RTMP listener.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "../net/tcp_peers.h"
#include "../utils/log_capture.h"
#include "base/deps/log/nub_log.h"
#include "base/deps/net/net_framework.h"
#include "base/deps/rtmp/rtmp_connection.h"
#include "rtmp_net_util.h"
#include "rtmppeer/media_files.h"
#include "testsupport/temp_dir.h"

namespace rtmp_real_cases {

using rtmp::RtmpClient;
using rtmppeer::MediaFrame;
using rtmptest::Call;
using rtmptest::InfoOf;
using rtmptest::Recorded;
using rtmptest::WaitEvent;

// Sends every frame through the facade on the RTMP worker; the number of
// calls that did not give 0.
int SendAll(int id, const std::vector<MediaFrame>& frames) {
  int failed = 0;
  for (const auto& f : frames) {
    const ms::RtmpCodecInfo info = InfoOf(f);
    failed += Call([&] {
                return RtmpClient::sendRawStream(id, f.data.data(), static_cast<unsigned>(f.data.size()), info);
              }) != 0;
  }
  return failed;
}

std::string Probe(const std::string& file) {
  const auto r = rtmppeer::Run({"ffprobe", "-v", "error", "-show_entries",
                                "stream=codec_name,width,height,sample_rate,channels", "-of", "default=nw=1", file});
  return r.out + r.err;
}

int PingsSeen() {
  int n = 0;
  for (const auto& line : qlinktest::Captured()) n += line.text == "recv SrcPCUCPingRequest message from server.";
  return n;
}

// The process is gone or a zombie.
bool Ended(pid_t pid) {
  const std::string stat = rtmppeer::ReadFile("/proc/" + std::to_string(pid) + "/stat");
  const size_t paren = stat.rfind(')');
  return paren == std::string::npos || paren + 2 >= stat.size() || stat[paren + 2] == 'Z';
}

bool Has(const std::string& text, const std::string& line) { return text.find(line + "\n") != std::string::npos; }

class QlinkRtmpReal : public ::testing::Test {
 protected:
  void SetUp() override {
    nub::Log::setLevel(nub::LOG_WARN);
    Recorded::get().Clear();
    if (!rtmppeer::OnPath("ffmpeg") || !rtmppeer::OnPath("ffprobe")) GTEST_SKIP() << "ffmpeg or ffprobe not found";
    ASSERT_FALSE(dir.path().empty());
    const std::string err = rtmppeer::MakeMedia(dir.path(), "320x240", 25, 10);
    ASSERT_EQ("", err);
    frames = rtmppeer::LoadFrames(dir.path(), 25);
    net::Framework::start(1);
    started = true;
  }
  void TearDown() override {
    if (started) tcppeer::StopWorkers();
    nub::Log::setLogCallback(nullptr, "");
  }
  void StartNginx() {
    const std::string missing = rtmppeer::NginxRtmp::Missing();
    if (!missing.empty()) GTEST_SKIP() << missing;
    nginx.reset(new rtmppeer::NginxRtmp(dir.path() + "/nginx"));
    ASSERT_TRUE(nginx->Start()) << nginx->ErrorLog();
  }
  int Create() {
    const ms::RtmpCallback cb = rtmptest::Callbacks();
    return Call([&] { return RtmpClient::create(cb); });
  }

  testsupport::TempDir dir{"rtmpreal"};
  std::vector<MediaFrame> frames;
  std::unique_ptr<rtmppeer::NginxRtmp> nginx;
  bool started = false;
};

TEST_F(QlinkRtmpReal, PublishIntoNginxIsRecordedAndDecodes) {
  StartNginx();
  size_t videoFrames = 0;
  for (const auto& f : frames) videoFrames += f.video;
  ASSERT_EQ(250u, videoFrames);

  const int id = Create();
  const std::string url = nginx->Url("s");
  ASSERT_EQ(0, Call([&] { return RtmpClient::publish(id, url, 5000); }));
  ASSERT_TRUE(WaitEvent("publish", id)) << nginx->ErrorLog();
  EXPECT_EQ(0, SendAll(id, frames));
  ASSERT_EQ(0, Call([&] { return RtmpClient::release(id); }));
  ASSERT_TRUE(nginx->WaitStreamClosed()) << nginx->ErrorLog();
  // Ending nginx makes sure the recording is complete on disk.
  const std::string log = nginx->ErrorLog();
  nginx->Stop();

  // nginx logged the session in the test's own folder, not the machine's.
  const std::string access = rtmppeer::ReadFile(dir.path() + "/nginx/access.log");
  EXPECT_NE(access.find(" PUBLISH \"live\" \"s\" "), std::string::npos) << access;

  const std::string rec = dir.path() + "/nginx/rec/s.flv";
  const std::string probe = Probe(rec);
  EXPECT_TRUE(Has(probe, "codec_name=h264")) << probe << log;
  EXPECT_TRUE(Has(probe, "width=320")) << probe;
  EXPECT_TRUE(Has(probe, "height=240")) << probe;
  EXPECT_TRUE(Has(probe, "codec_name=aac")) << probe;
  EXPECT_TRUE(Has(probe, "sample_rate=44100")) << probe;
  EXPECT_TRUE(Has(probe, "channels=2")) << probe;

  const auto decode = rtmppeer::Run({"ffmpeg", "-nostdin", "-v", "error", "-i", rec, "-f", "null", "-"});
  EXPECT_TRUE(decode.Ok());
  EXPECT_EQ("", decode.err);
  const auto count = rtmppeer::Run({"ffprobe", "-v", "error", "-count_frames", "-select_streams", "v:0",
                                    "-show_entries", "stream=nb_read_frames", "-of", "default=nw=1:nk=1", rec});
  EXPECT_GE(std::atoi(count.out.c_str()), 245) << count.out << count.err << log;
}

TEST_F(QlinkRtmpReal, PlayFromNginxStaysConnectedAndDeliversStreams) {
  StartNginx();
  const std::string flv = dir.path() + "/in.flv";
  const auto mux = rtmppeer::Run({"ffmpeg", "-nostdin", "-v", "error", "-y", "-i", dir.path() + "/in.h264", "-i",
                                  dir.path() + "/in.aac", "-c", "copy", "-f", "flv", flv});
  ASSERT_TRUE(mux.Ok()) << mux.err;
  // The player starts on a stream nobody publishes yet: nginx pings the
  // silent session, and a ping left unanswered would end it.
  nub::Log::setLevel(nub::LOG_INFO);
  nub::Log::setLogCallback(qlinktest::CaptureA, "");
  const int id = Create();
  const std::string url = nginx->Url("p");
  ASSERT_EQ(0, Call([&] { return RtmpClient::play(id, url, 5000); }));
  ASSERT_TRUE(WaitEvent("play", id)) << nginx->ErrorLog();
  ASSERT_TRUE(testsupport::WaitFor([] { return PingsSeen() >= 1; }, std::chrono::seconds(20)));
  auto feeder = testsupport::ChildProcess::Spawn({"ffmpeg", "-nostdin", "-v", "error", "-re", "-stream_loop", "-1",
                                                  "-i", flv, "-c", "copy", "-f", "flv", nginx->Url("p")});

  ASSERT_TRUE(testsupport::WaitFor([] { return !Recorded::get().Frames().empty(); }, std::chrono::seconds(30)));
  // 8 s of playing from the first frame on, with nginx pinging every 2 s.
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(8);
  while (std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    for (const auto& name : rtmptest::EventNames(id)) ASSERT_NE("disconnected", name) << nginx->ErrorLog();
  }
  ASSERT_EQ(0, Call([&] { return RtmpClient::release(id); }));
  feeder->Stop();

  std::vector<rtmptest::Frame> video, audio;
  for (const auto& f : Recorded::get().Frames()) (f.info.codec == 7 ? video : audio).push_back(f);
  // 8 s are 200 pictures and 344 AAC frames; a loaded machine may start
  // ffmpeg's paced input late.
  ASSERT_GE(video.size(), 100u);
  ASSERT_GE(audio.size(), 170u);
  const std::string code("\0\0\0\1", 4);
  EXPECT_EQ(7, video[0].data[4] & 31);
  EXPECT_EQ(8, video[1].data[4] & 31);
  for (size_t i = 0; i < video.size(); ++i) {
    ASSERT_EQ(code, video[i].data.substr(0, 4)) << i;
    if (i > 0) {
      ASSERT_GE(video[i].info.timestamp, video[i - 1].info.timestamp) << i;
    }
  }
  for (size_t i = 0; i < audio.size(); ++i) {
    ASSERT_EQ(0xFF, static_cast<uint8_t>(audio[i].data[0])) << i;
    ASSERT_EQ(0xF0, static_cast<uint8_t>(audio[i].data[1]) & 0xF0) << i;
    if (i > 0) {
      ASSERT_GE(audio[i].info.timestamp, audio[i - 1].info.timestamp) << i;
    }
    EXPECT_EQ(44100u, audio[i].info.sampleRate);
  }
  nub::Log::setLogCallback(nullptr, "");

  const std::string out = dir.path() + "/played.h264";
  {
    std::ofstream file(out, std::ios::binary);
    for (const auto& f : video) file << f.data;
  }
  const std::string probe = Probe(out);
  EXPECT_TRUE(Has(probe, "codec_name=h264")) << probe;
  EXPECT_TRUE(Has(probe, "width=320")) << probe;
}

TEST_F(QlinkRtmpReal, FfmpegListenerReceivesThePublishedStream) {
  const std::string out = dir.path() + "/out.flv";
  const uint16_t port = testsupport::FreePort();
  const std::string url = "rtmp://127.0.0.1:" + std::to_string(port) + "/live/s";
  auto listener = testsupport::ChildProcess::Spawn(
      {"ffmpeg", "-nostdin", "-v", "error", "-y", "-listen", "1", "-i", url, "-c", "copy", out});
  // The listener takes one connection only: each try is a new client until
  // one gets through.
  int id = 0;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < until) {
    Recorded::get().Clear();
    id = Create();
    ASSERT_GT(id, 0);
    ASSERT_EQ(0, Call([&] { return RtmpClient::publish(id, url, 5000); }));
    ASSERT_TRUE(testsupport::WaitFor([&] {
      const auto names = rtmptest::EventNames(id);
      return std::find(names.begin(), names.end(), "publish") != names.end() ||
             std::find(names.begin(), names.end(), "disconnected") != names.end();
    }));
    const auto names = rtmptest::EventNames(id);
    if (std::find(names.begin(), names.end(), "publish") != names.end()) break;
    id = 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_NE(0, id) << "ffmpeg's listener never took the session";
  const std::vector<MediaFrame> head(frames.begin(), frames.begin() + frames.size() / 3);
  EXPECT_EQ(0, SendAll(id, head));
  ASSERT_EQ(0, Call([&] { return RtmpClient::release(id); }));
  // ffmpeg ends with the end of its input.
  ASSERT_TRUE(testsupport::WaitFor([&] { return Ended(listener->pid()); }, std::chrono::seconds(30)));
  const auto& result = listener->Wait();
  EXPECT_TRUE(result.Ok()) << result.err;
  const std::string probe = Probe(out);
  EXPECT_TRUE(Has(probe, "codec_name=h264")) << probe;
  EXPECT_TRUE(Has(probe, "codec_name=aac")) << probe;
}

}  // namespace rtmp_real_cases
