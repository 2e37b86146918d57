// The RTP transport against ffmpeg: ffmpeg decodes what our sender packs, and
// every frame we rebuild from ffmpeg's RTP decodes to the source's pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "../net/tcp_peers.h"
#include "../utils/log_capture.h"
#include "base/deps/log/nub_log.h"
#include "testsupport/ports.h"
#include "testsupport/temp_dir.h"
#include "transport_support.h"

namespace rtp_transport_ffmpeg_cases {

using namespace rtptransport;
using rtp::RtpClient;
namespace fs = std::filesystem;

class QlinkRtpFfmpeg : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HaveProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed";
    nub::Log::setLevel(1);
    nub::Log::setLogCallback(qlinktest::CaptureA, "");
    Recorded::get().Clear();
    StartWorkers(1);
    started = true;
    std::string err;
    frames = MakeH264Frames(dir.path(), kFrames, "320x240", &err);
    ASSERT_EQ(frames.size(), static_cast<size_t>(kFrames)) << err;
    Bytes all;
    for (const Bytes& f : frames) all.insert(all.end(), f.begin(), f.end());
    source = fs::path(dir.path()) / "source.h264";
    WriteFile(source, all);
    sourceHashes = DecodeHashes(source, &err);
    ASSERT_EQ(sourceHashes.size(), static_cast<size_t>(kFrames)) << err;
  }
  void TearDown() override {
    if (!started) return;
    for (int c : channels) OnRtp([c] { RtpClient::deleteTransport(c); });
    tcppeer::StopWorkers();
    nub::Log::setLogCallback(nullptr, "");
  }
  int Create(const ms::RtpTransportInfo& info) {
    const int c = Call([&] { return RtpClient::createTransport(Callbacks(), info, 0, ""); });
    if (c > 0) channels.push_back(c);
    return c;
  }

  static const int kFrames = 30;
  bool started = false;
  testsupport::TempDir dir;
  std::vector<Bytes> frames;
  fs::path source;
  std::vector<std::string> sourceHashes;
  std::vector<int> channels;
  const std::string ip = LocalIp();
};

TEST_F(QlinkRtpFfmpeg, FfmpegDecodesWhatWeSendToTheSourcesPictures) {
  // ffmpeg takes the port for RTP and the next one for RTCP.
  const uint16_t port = testsupport::FreeUdpPortPair();
  std::ostringstream sdp;
  sdp << "v=0\r\no=- 0 0 IN IP4 127.0.0.1\r\ns=transport\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
      << "m=video " << port << " RTP/AVP 96\r\na=rtpmap:96 H264/90000\r\na=fmtp:96 packetization-mode=1\r\n";
  const std::string sdpPath = (fs::path(dir.path()) / "test.sdp").string();
  std::ofstream(sdpPath) << sdp.str();
  auto receiver = testsupport::ChildProcess::Spawn(
      {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-protocol_whitelist", "file,udp,rtp",
       "-listen_timeout", "2", "-threads", "1", "-i", sdpPath, "-frames", std::to_string(kFrames), "-f", "framemd5",
       "-"});
  ASSERT_TRUE(testsupport::WaitFor([&] { return testsupport::UdpPortBound(port); }, std::chrono::seconds(30)))
      << receiver->Stop().err;

  const int a = Create(Info(0, 0, false, "127.0.0.1", port));
  ASSERT_GT(a, 0);
  ASSERT_EQ(0, Call([&] { return RtpClient::addStream(a, Stream(1, 1234)); }));
  for (size_t i = 0; i < frames.size(); ++i) {
    const Bytes& f = frames[i];
    ASSERT_EQ(0, Call([&] {
      return RtpClient::inputStream(a, 1234, static_cast<unsigned>(90000 + i * 3600),
                                    reinterpret_cast<const char*>(f.data()), static_cast<int>(f.size()));
    }));
    // Keeps the receiver's socket buffer from overflowing on a busy machine.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const auto& result = receiver->Wait();
  EXPECT_EQ(FrameHashes(result.out), sourceHashes) << result.err;
}

TEST_F(QlinkRtpFfmpeg, EveryFrameRebuiltFromFfmpegsRtpDecodesToTheSourcesPictures) {
  const int b = Create(Info());
  ASSERT_GT(b, 0);
  ASSERT_EQ(0, Call([&] { return RtpClient::addStream(b, Stream(3, 42)); }));
  ms::RtpSocketEnd end;
  OnRtp([&] { RtpClient::getTransport(b, end); });
  auto sender = testsupport::ChildProcess::Spawn(
      {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-re", "-f", "h264", "-framerate", "25", "-i",
       source.string(), "-c", "copy", "-f", "rtp", "rtp://" + ip + ":" + std::to_string(end.rtpPort)});
  auto pictures = [&] {
    size_t n = 0;
    for (const Frame& f : Recorded::get().Frames(b))
      for (const Bytes& u : NalUnits(f.data))
        if (!u.empty() && ((u[0] & 0x1F) == 1 || (u[0] & 0x1F) == 5)) {
          ++n;
          break;
        }
    return n;
  };
  // A frame is handed on when the next one begins: all but the last arrive.
  ASSERT_TRUE(testsupport::WaitFor([&] { return pictures() >= kFrames - 1; }, std::chrono::seconds(60)))
      << pictures() << " pictures; " << sender->Stop().err;
  EXPECT_TRUE(sender->Wait().Ok()) << sender->Wait().err;
  Bytes rebuilt;
  for (const Frame& f : Recorded::get().Frames(b)) {
    EXPECT_FALSE(f.info.lost);
    EXPECT_EQ(f.info.mime, "H264");
    EXPECT_EQ(f.info.pt, 96);
    rebuilt.insert(rebuilt.end(), f.data.begin(), f.data.end());
  }
  const fs::path out = fs::path(dir.path()) / "rebuilt.h264";
  WriteFile(out, rebuilt);
  std::string err;
  const std::vector<std::string> hashes = DecodeHashes(out, &err);
  ASSERT_EQ(hashes.size(), static_cast<size_t>(kFrames - 1)) << err;
  EXPECT_EQ(hashes, std::vector<std::string>(sourceHashes.begin(), sourceHashes.end() - 1));
}

}  // namespace rtp_transport_ffmpeg_cases
