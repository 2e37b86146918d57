// Our H.264 sender against GStreamer's rtpbin (AVPF, retransmission on,
// key-frame requests on) over a lossy path: its NACKs make us resend, it
// decodes nearly every frame, and its PLIs reach our event callback. The
// loss of RTP on its way to GStreamer comes from nftables in a network
// namespace of the test's own; where that cannot be had, a relay of the test
// drops the same share. RTCP (NACKs, PLIs) is never lost, and one packet is
// lost for good, so a key frame is always asked for and the request arrives.
#include <gtest/gtest.h>
#include <poll.h>

#include <atomic>
#include <chrono>
#include <random>
#include <thread>

#include "../net/tcp_peers.h"
#include "../utils/log_capture.h"
#include "base/deps/log/nub_log.h"
#include "testsupport/namespaces.h"
#include "testsupport/network_namespace.h"
#include "testsupport/ports.h"
#include "testsupport/temp_dir.h"
#include "transport_support.h"

namespace rtp_transport_loss_cases {

using namespace rtptransport;
using rtp::RtpClient;
namespace fs = std::filesystem;

const int kFrames = 150;
const int kWidth = 160, kHeight = 120;
const size_t kPictureBytes = kWidth * kHeight * 3 / 2;
const uint32_t kSsrc = 1234;
// Pictures from one key frame to the next (ffmpeg's -g of the frames).
const int kGop = 10;
// Whether the resends repair the loss is told by the relay's counts (Check):
// without them 5 % loss still decodes 110 to 147 of the 150 frames, so no
// floor on the frames tells repair from none. The floor only says that the
// receiver decodes the stream: the packet lost for good may cost a group of
// pictures, and a repair that comes too late another. With the resends 149
// came out, 139 at worst (twenty runs beside twelve busy loops: 139 to 149).
const int kDecodedFloor = kFrames - 2 * kGop - 1;

// Forwards RTP to the receiver, dropping a share of it and every copy of one
// sequence number (so one loss is never repaired and a key frame is asked
// for), and RTCP both ways. The RTP goes through a last hop of the relay's
// own, the tap, on a port the caller picks: a link that loses on the way to
// the tap loses it there. Loopback delivers a datagram, or drops it, within
// the send, so reading the tap right after each send tells whether that
// copy got through: the relay counts the packets whose first copy was lost,
// and those of them a later copy (a resend) brought.
class LossyRelay {
 public:
  LossyRelay(unsigned short tapPort, unsigned short toRtp, unsigned short toRtcp, int lossPercent,
             uint16_t lostForGood)
      : rtp_("127.0.0.1"), rtcp_("127.0.0.1"), tap_("127.0.0.1", tapPort), toRtp_(toRtp), toRtcp_(toRtcp),
        loss_(lossPercent), lostForGood_(lostForGood), thread_([this] { Run(); }) {}
  ~LossyRelay() {
    stop_ = true;
    thread_.join();
  }
  unsigned short rtpPort() const { return rtp_.port(); }
  unsigned short rtcpPort() const { return rtcp_.port(); }
  void SetUs(const std::string& ip, unsigned short rtcpPort) {
    ourIp_ = ip;
    ourRtcp_ = rtcpPort;
  }
  int dropped() const { return dropped_; }
  int packets() const { return packets_; }
  // Packets but the one lost for good whose first copy never reached the tap.
  int lost() const { return lost_; }
  // Those of them that a resend brought to the tap.
  int repaired() const { return repaired_; }

 private:
  static uint16_t Seq(const Bytes& d) { return d.size() >= 4 ? static_cast<uint16_t>((d[2] << 8) | d[3]) : 0; }

  void Run() {
    std::mt19937 rng(20240611);
    std::vector<int> copies(65536);     // copies of each sequence number we sent
    std::vector<bool> arrived(65536);  // whether one reached the tap
    while (!stop_) {
      Bytes d;
      if (rtp_.Recv(d, 20)) {
        const uint16_t seq = Seq(d);
        const int copy = ++copies[seq];
        if (copy == 1) ++packets_;
        if (seq == lostForGood_ || static_cast<int>(rng() % 100) < loss_)
          ++dropped_;
        else
          rtp_.SendTo("127.0.0.1", tap_.port(), d);
        const bool before = arrived[seq];
        unsigned short from = 0;
        Bytes t;
        while (tap_.RecvFrom(t, from, 0)) {
          arrived[Seq(t)] = true;
          tap_.SendTo("127.0.0.1", toRtp_, t);
        }
        if (seq != lostForGood_) {
          if (copy == 1 && !arrived[seq]) ++lost_;
          if (copy > 1 && !before && arrived[seq]) ++repaired_;
        }
      }
      unsigned short from = 0;
      while (rtcp_.RecvFrom(d, from, 0)) {
        if (from == ourRtcp_)
          rtcp_.SendTo("127.0.0.1", toRtcp_, d);
        else if (ourRtcp_)
          rtcp_.SendTo(ourIp_, ourRtcp_, d);
      }
    }
  }

  Peer rtp_;
  Peer rtcp_;
  Peer tap_;
  unsigned short toRtp_, toRtcp_;
  int loss_;
  uint16_t lostForGood_;
  std::string ourIp_;  // set before ourRtcp_
  std::atomic<unsigned short> ourRtcp_{0};
  std::atomic<int> dropped_{0};
  std::atomic<int> packets_{0};
  std::atomic<int> lost_{0};
  std::atomic<int> repaired_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct Outcome {
  int decoded = 0;
  uint64_t resent = 0;
  size_t keyFrameRequests = 0;
  int dropped = 0;
  int packets = 0;
  int lost = 0;
  int repaired = 0;
  std::string gstErr;
};

// Runs the whole exchange with ip as our local address; relayLoss is the
// relay's share of dropped RTP (0 when the link itself loses).
// tapPort is the port of the relay's last hop before GStreamer.
void Exchange(const std::vector<Bytes>& frames, const fs::path& dir, const std::string& ip, int relayLoss,
              unsigned short tapPort, Outcome& out) {
  nub::Log::setLevel(1);
  nub::Log::setLogCallback(qlinktest::CaptureA, "");
  Recorded::get().Clear();
  unsigned short gstRtp = testsupport::FreeUdpPort();
  while (gstRtp == tapPort) gstRtp = testsupport::FreeUdpPort();
  unsigned short gstRtcp = testsupport::FreeUdpPort();
  while (gstRtcp == gstRtp || gstRtcp == tapPort) gstRtcp = testsupport::FreeUdpPort();
  // The first packet of the 60th frame or so never arrives.
  LossyRelay relay(tapPort, gstRtp, gstRtcp, relayLoss, 70);
  const fs::path decoded = dir / "decoded.yuv";
  const std::string caps =
      "application/x-rtp,media=video,clock-rate=90000,encoding-name=H264,payload=96,"
      "rtcp-fb-nack=(boolean)true,rtcp-fb-nack-pli=(boolean)true";
  auto gst = testsupport::ChildProcess::Spawn(
      {"gst-launch-1.0", "-q", "rtpbin", "name=rb", "rtp-profile=avpf", "do-retransmission=true", "latency=2000",
       "udpsrc", "address=127.0.0.1", "port=" + std::to_string(gstRtp), "buffer-size=4194304", "caps=" + caps, "!", "rb.recv_rtp_sink_0",
       "udpsrc", "address=127.0.0.1", "port=" + std::to_string(gstRtcp), "!", "rb.recv_rtcp_sink_0", "rb.",
       "!", "rtph264depay", "request-keyframe=true", "!", "avdec_h264", "max-threads=1", "!", "filesink", "buffer-mode=2",
       "location=" + decoded.string(), "rb.send_rtcp_src_0", "!", "udpsink", "host=127.0.0.1",
       "port=" + std::to_string(relay.rtcpPort()), "sync=false", "async=false"});
  ASSERT_TRUE(testsupport::WaitFor(
      [&] { return testsupport::UdpPortBound(gstRtp) && testsupport::UdpPortBound(gstRtcp); },
      std::chrono::seconds(30)))
      << gst->Stop().err;

  StartWorkers(1);
  ms::RtpTransportInfo info = Info(0, 0, false, "127.0.0.1", relay.rtpPort(), relay.rtcpPort());
  info.localIp = ip;
  const int c = Call([&] { return RtpClient::createTransport(Callbacks(), info, 0, ""); });
  ASSERT_GT(c, 0);
  ms::RtpSocketEnd end;
  OnRtp([&] { RtpClient::getTransport(c, end); });
  relay.SetUs(ip, end.rtcpPort);
  ASSERT_EQ(0, Call([&] { return RtpClient::addStream(c, Stream(1, kSsrc, 96, "H264", "127.0.0.1")); }));
  for (size_t i = 0; i < frames.size(); ++i) {
    const Bytes& f = frames[i];
    ASSERT_EQ(0, Call([&] {
      return RtpClient::inputStream(c, kSsrc, static_cast<unsigned>(i * 900), reinterpret_cast<const char*>(f.data()),
                                    static_cast<int>(f.size()));
    }));
    // A live source's pace, 100 frames a second, so the jitter buffer keeps time.
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  auto decodedCount = [&] {
    std::error_code ec;
    const auto size = fs::file_size(decoded, ec);
    return ec ? 0 : static_cast<int>(size / kPictureBytes);
  };
  testsupport::WaitFor([&] { return decodedCount() >= kFrames - 1; }, std::chrono::seconds(40));
  testsupport::WaitFor([&] { return !Recorded::get().Events(c, 206).empty(); }, std::chrono::seconds(30));
  out.decoded = decodedCount();
  out.keyFrameRequests = Recorded::get().Events(c, 206).size();
  OnRtp([&] {
    nub::RcVar<rtp::RtpTransport> t = rtp::RtpTransportManager::instance()->find(c);
    nub::SmartPtr<rtp::RtpBuffer> b;
    if (t && t->getSendBuffer(kSsrc, b)) out.resent = b->resendCount;
  });
  out.dropped = relay.dropped();
  out.packets = relay.packets();
  out.lost = relay.lost();
  out.repaired = relay.repaired();
  OnRtp([&] { RtpClient::deleteTransport(c); });
  tcppeer::StopWorkers();
  out.gstErr = gst->Stop().err;
}

bool HaveGstreamer() {
  if (!HaveProgram("gst-launch-1.0") || !HaveProgram("gst-inspect-1.0")) return false;
  auto p = testsupport::ChildProcess::Spawn({"gst-inspect-1.0", "--exists", "avdec_h264"});
  return p->Wait().Ok();
}

void Check(const Outcome& o) {
  std::printf("decoded %d of %d; %d packets, %d lost (and the one for good), %d of them repaired; resent %llu; "
              "key-frame requests %zu\n",
              o.decoded, kFrames, o.packets, o.lost, o.repaired, static_cast<unsigned long long>(o.resent),
              o.keyFrameRequests);
  EXPECT_GT(o.dropped, 0);
  EXPECT_GT(o.resent, 0u) << "no NACK made us resend";
  // GStreamer asks for every lost packet it can still use, and its NACKs
  // come through: a resend brings each (one may be given up late), and
  // without repair none. Of the 196 packets 4 to 18 were lost.
  EXPECT_GT(o.lost, 0);
  EXPECT_GT(o.repaired, 0) << "no resend brought a lost packet";
  EXPECT_GE(o.repaired, o.lost - 1) << "lost packets no resend brought";
  EXPECT_GE(o.decoded, kDecodedFloor) << o.gstErr;
  EXPECT_GE(o.keyFrameRequests, 1u) << "no PLI reached the event callback";
}

TEST(QlinkRtpLoss, GstreamerRecoversOurH264ThroughNacksAndAsksForKeyFrames) {
  if (!HaveProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed; the frames are made with it";
  if (!HaveGstreamer()) GTEST_SKIP() << "gst-launch-1.0 with avdec_h264 (gstreamer1.0-libav) is not installed";
  testsupport::TempDir dir;
  std::string err;
  const std::vector<Bytes> frames = MakeH264Frames(dir.path(), kFrames, "160x120", &err);
  ASSERT_EQ(frames.size(), static_cast<size_t>(kFrames)) << err;

  // In a namespace of our own, nftables loses 5 % of the RTP to GStreamer.
  const int kNoNetem = 77;
  Outcome inside;
  const auto r = testsupport::RunInNamespaces({}, [&] {
    const unsigned short tapPort = testsupport::FreeUdpPort();
    std::string method;
    const std::string error = testsupport::LoseDatagrams(5, &method, tapPort);
    if (!error.empty()) {
      std::printf("%s\n", error.c_str());
      ::_exit(kNoNetem);
    }
    std::printf("%s loses 5 %%\n", method.c_str());
    Exchange(frames, dir.path(), "127.0.0.1", 0, tapPort, inside);
    Check(inside);
  });
  if (r.skip.empty() && r.child.exit_code != kNoNetem) {
    std::printf("%s", r.child.out.c_str());
    EXPECT_TRUE(r.child.Ok()) << r.child.err;
    return;
  }
  // No namespace, netem or nftables here: the relay drops the same share.
  std::printf("no lossy link (%s); the relay drops 5 %%\n", r.skip.empty() ? r.child.out.c_str() : r.skip.c_str());
  Outcome o;
  Exchange(frames, dir.path(), LocalIp(), 5, testsupport::FreeUdpPort(), o);
  Check(o);
}

}  // namespace rtp_transport_loss_cases
