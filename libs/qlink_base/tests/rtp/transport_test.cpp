// RTP transports on loopback driven through the facade on the RTP worker:
// ports and sockets, streams, the receive path with SSRC learning and RTCP
// routing, time-outs, hole punching, cut datagrams and the manager.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "../net/tcp_peers.h"
#include "../utils/log_capture.h"
#include "base/deps/log/nub_log.h"
#include "base/deps/rtp/rtp_net_manager.h"
#include "testsupport/namespaces.h"
#include "testsupport/network_namespace.h"
#include "testsupport/temp_dir.h"
#include "transport_support.h"

namespace rtp_transport_cases {

using namespace rtptransport;
using rtp::RtpClient;

class QlinkRtpTransport : public ::testing::Test {
 protected:
  void SetUp() override {
    nub::Log::setLevel(0);
    nub::Log::setLogCallback(qlinktest::CaptureA, "");
    Recorded::get().Clear();
    StartWorkers(1);
  }
  void TearDown() override {
    for (int c : channels) OnRtp([c] { RtpClient::deleteTransport(c); });
    tcppeer::StopWorkers();
    nub::Log::setLogCallback(nullptr, "");
  }

  int Create(const ms::RtpTransportInfo& info, int timeout = 0, const std::string& context = "ctx") {
    const int c = Call([&] { return RtpClient::createTransport(Callbacks(), info, timeout, context); });
    if (c > 0) channels.push_back(c);
    return c;
  }
  int Add(int channel, const ms::MediaDescription& d) {
    return Call([&] { return RtpClient::addStream(channel, d); });
  }
  ms::RtpSocketEnd End(int channel) {
    ms::RtpSocketEnd end;
    OnRtp([&] { RtpClient::getTransport(channel, end); });
    return end;
  }
  static size_t Count(const std::string& text, int level = -1) {
    size_t n = 0;
    for (const auto& l : qlinktest::Captured())
      if ((level < 0 || l.level == level) && l.text.find(text) != std::string::npos) ++n;
    return n;
  }
  static bool WaitLogged(const std::string& text, size_t count = 1) {
    return testsupport::WaitFor([&] { return Count(text) >= count; }, std::chrono::seconds(20));
  }

  std::vector<int> channels;
  const std::string ip = LocalIp();
};

// ---- loopback: one transport sends H.264, the other delivers it

TEST_F(QlinkRtpTransport, H264FramesReachTheOtherTransportWholeAndInOrder) {
  if (!HaveProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed; the frames are made with it";
  testsupport::TempDir dir;
  std::string err;
  const std::vector<Bytes> frames = MakeH264Frames(dir.path(), 20, "320x240", &err);
  ASSERT_EQ(frames.size(), 20u) << err;

  const int b = Create(Info(), 0, "receiver");
  ASSERT_GT(b, 0);
  const ms::RtpSocketEnd bEnd = End(b);
  const int a = Create(Info(0, 0, false, ip, bEnd.rtpPort));
  ASSERT_GT(a, 0);
  const ms::RtpSocketEnd aEnd = End(a);
  ASSERT_EQ(Add(a, Stream(1, 1234)), 0);
  ASSERT_EQ(Add(b, Stream(2, 1234)), 0);
  for (size_t i = 0; i < frames.size(); ++i) {
    const Bytes& f = frames[i];
    ASSERT_EQ(0, Call([&] {
      return RtpClient::inputStream(a, 1234, static_cast<unsigned>(i * 3600), reinterpret_cast<const char*>(f.data()),
                                    static_cast<int>(f.size()));
    }));
  }
  // A frame is handed on when the next one begins: all but the last arrive.
  std::vector<Bytes> want;
  for (size_t i = 0; i + 1 < frames.size(); ++i)
    for (const Bytes& u : NalUnits(frames[i])) want.push_back(u);
  auto units = [&] {
    std::vector<Bytes> got;
    for (const Frame& f : Recorded::get().Frames(b))
      for (const Bytes& u : NalUnits(f.data)) got.push_back(u);
    return got;
  };
  ASSERT_TRUE(testsupport::WaitFor([&] { return units().size() >= want.size(); }, std::chrono::seconds(20)))
      << units().size() << " of " << want.size() << " units";
  const std::vector<Bytes> got = units();
  ASSERT_GE(got.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) ASSERT_EQ(got[i], want[i]) << "unit " << i;
  uint32_t lastTs = 0;
  for (const Frame& f : Recorded::get().Frames(b)) {
    EXPECT_EQ(f.data[0] == 0 && f.data[1] == 0 && f.data[2] == 0 && f.data[3] == 1, true) << "Annex B";
    EXPECT_FALSE(f.info.lost);
    EXPECT_EQ(f.info.ssrc, 1234u);
    EXPECT_EQ(f.info.pt, 96);
    EXPECT_EQ(f.info.mime, "H264");
    EXPECT_EQ(f.info.ip, ip);
    EXPECT_EQ(f.info.rtpPort, aEnd.rtpPort);
    EXPECT_EQ(f.context, "receiver");
    EXPECT_GE(f.ts, lastTs);
    lastTs = f.ts;
  }
}

// ---- sockets

TEST_F(QlinkRtpTransport, TheTwoHundredFirstSocketFailsBeforeAnyBindAndFitsAfterADeletion) {
  struct Dummy : net::UdpSocket::Listener {
    void onData(net::UdpSocket*, const char*, unsigned int, unsigned int, unsigned short) override {}
    void onWrite(net::UdpSocket*) override {}
    void onTimeout(net::UdpSocket*) override {}
  } listener;
  std::vector<int> ids;
  rtp::RtpNetException over, again;
  int overId = -7, againId = 0;
  size_t bindsBefore = 0;
  ASSERT_TRUE(OnRtp([&] {
    rtp::RtpSocketManager* m = rtp::RtpSocketManager::instance();
    for (int i = 0; i < 200; ++i) {
      int id = 0;
      if (m->createUdpSocket(id, &listener, ip, 0, 0).code == 0) ids.push_back(id);
    }
    bindsBefore = Count("socket bind ");
    over = m->createUdpSocket(overId, &listener, ip, 0, 0);
  }));
  ASSERT_EQ(ids.size(), 200u);
  EXPECT_EQ(ids.front(), 1);
  EXPECT_EQ(ids.back(), 200);
  EXPECT_EQ(over.code, -1);
  EXPECT_EQ(over.message, "alloc connid false. limit:200");
  EXPECT_EQ(overId, -7) << "the id is left alone";
  EXPECT_EQ(Count("socket bind "), bindsBefore) << "no bind was tried";
  EXPECT_EQ(Count("current sockets too mush. over 200", nub::LOG_INFO), 1u);
  ASSERT_TRUE(OnRtp([&] {
    rtp::RtpSocketManager* m = rtp::RtpSocketManager::instance();
    m->deleteUdpSocket(ids[10]);
    again = m->createUdpSocket(againId, &listener, ip, 0, 0);
    for (int id : ids) m->deleteUdpSocket(id);
    m->deleteUdpSocket(againId);
  }));
  EXPECT_EQ(again.code, 0);
  EXPECT_EQ(againId, 201);
}

TEST_F(QlinkRtpTransport, DeletingAnUnknownSocketGivesZeroAndABindFailureLeavesNoTrace) {
  Peer blocker(ip);  // no address reuse: a bind to its port fails
  ASSERT_TRUE(blocker.bound());
  struct Dummy : net::UdpSocket::Listener {
    void onData(net::UdpSocket*, const char*, unsigned int, unsigned int, unsigned short) override {}
    void onWrite(net::UdpSocket*) override {}
    void onTimeout(net::UdpSocket*) override {}
  } listener;
  rtp::RtpNetException del, bind;
  size_t sizeBefore = 1, sizeAfter = 1;
  std::map<std::string, std::set<int>> usedBefore, usedAfter;
  int id = -9;
  ASSERT_TRUE(OnRtp([&] {
    rtp::RtpSocketManager* m = rtp::RtpSocketManager::instance();
    del = m->deleteUdpSocket(4711);
    sizeBefore = m->size();
    usedBefore = rtp::g_used_port;
    bind = m->createUdpSocket(id, &listener, ip, blocker.port(), 0);
    sizeAfter = m->size();
    usedAfter = rtp::g_used_port;
  }));
  EXPECT_EQ(del.code, 0);
  EXPECT_EQ(del.message, "del size:0");
  EXPECT_EQ(bind.code, -1);
  EXPECT_EQ(bind.message, "bind false");
  EXPECT_EQ(id, -9);
  EXPECT_EQ(sizeAfter, sizeBefore);
  EXPECT_EQ(usedAfter, usedBefore);
}

TEST_F(QlinkRtpTransport, PortsAreRegisteredPerIpTextAsGiven) {
  const std::string own = ip;
  EXPECT_TRUE(rtp::RtpNetAddUsedPort(own, {7000, 7001, 7000}));
  EXPECT_TRUE(rtp::RtpNetIsPortUsed(own, {6999, 7001}));
  EXPECT_FALSE(rtp::RtpNetIsPortUsed("0.0.0.0", {7000})) << "no normalisation of the text";
  const std::string never = "127.254.254.254";
  EXPECT_TRUE(rtp::RtpNetDelUsedPort(never, {7000}));
  EXPECT_EQ(Count("ip->ports set not find. ip:" + never, nub::LOG_WARN), 1u);
  EXPECT_EQ(rtp::g_used_port.count(never), 0u);
  EXPECT_TRUE(rtp::RtpNetDelUsedPort(own, {7000, 7002}));
  EXPECT_EQ(rtp::g_used_port[own], (std::set<int>{7001}));
}

// ---- streams

TEST_F(QlinkRtpTransport, StreamsAreRefusedAsTheirDirectionAndSsrcSay) {
  const int c = Create(Info());
  ASSERT_GT(c, 0);
  EXPECT_EQ(Add(c, Stream(3, 0)), -1);
  EXPECT_EQ(Add(c, Stream(1, 4294967295u)), -1);
  EXPECT_EQ(Add(c, Stream(3, 77)), 0);
  nub::RcVar<rtp::RtpTransport> t = Transport(c);
  size_t recv = 9, known = 9;
  unsigned state = 0;
  OnRtp([&] {
    recv = t->recvBuffers.size();
    known = t->streams.size();
    state = t->noSsrcState;
  });
  EXPECT_EQ(recv, 0u) << "no buffer before the SSRC is learnt";
  EXPECT_EQ(known, 0u);
  EXPECT_EQ(state, 1u);
  EXPECT_EQ(Add(c, Stream(3, 78)), -1);
  EXPECT_EQ(Add(c, Stream(4, 79)), -1);
  EXPECT_EQ(Count("addStream fail. please set MediaDescription.direction value. value:4", nub::LOG_INFO), 1u);
  ASSERT_EQ(Add(c, Stream(2, 80)), 0);
  EXPECT_EQ(Add(c, Stream(1, 80)), -2);
  const Bytes frame = {0, 0, 0, 1, 0x65, 1, 2, 3};
  EXPECT_EQ(-1, Call([&] { return RtpClient::inputStream(c, 80, 0, reinterpret_cast<const char*>(frame.data()), 8); }));
  EXPECT_EQ(Call([&] { return RtpClient::delStream(c, 0); }), 0);
  EXPECT_EQ(Call([&] { return RtpClient::delStream(c, 0); }), -1);
  OnRtp([&] { t = nullptr; });
}

// What a raw peer receives first after a paused input or a key-frame request
// of type 2 is the hole-punching probe sent behind it: nothing went before.
TEST_F(QlinkRtpTransport, APausedStreamSendsNothingUntilResumedAndKeyFrameRequestTypeTwoSendsNothing) {
  Peer peer(ip);
  const int c = Create(Info(0, 0, true, ip, peer.port()));
  ASSERT_GT(c, 0);
  ASSERT_EQ(Add(c, Stream(1, 1234)), 0);
  const Bytes frame = {0, 0, 0, 1, 0x65, 0x88, 0x84, 0x00, 0x21, 0x10};
  auto input = [&] {
    return Call([&] { return RtpClient::inputStream(c, 1234, 90, reinterpret_cast<const char*>(frame.data()), 10); });
  };
  auto punch = [&] { return Call([&] { return RtpClient::sendRtpHolePunchPacket(c, 1234); }); };
  const Bytes probe = {0x80, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Bytes got;

  ASSERT_EQ(Call([&] { return RtpClient::pauseStream(c, 1234); }), 0);
  EXPECT_EQ(input(), 0);
  ASSERT_EQ(punch(), 0);
  ASSERT_TRUE(peer.Recv(got));
  EXPECT_EQ(got, probe) << "the paused frame went out";

  ASSERT_EQ(Call([&] { return RtpClient::resumeStream(c, 1234); }), 0);
  EXPECT_EQ(input(), 0);
  ASSERT_TRUE(peer.Recv(got));
  ASSERT_GE(got.size(), 12u);
  EXPECT_EQ(got[1] & 0x7F, 96) << "the resumed stream sends its frame";
  struct Row {
    int type;
    int rtcpType;  // -1: nothing
    int format;
  } rows[] = {{2, -1, 0}, {1, 206, 1}, {4, 206, 4}};
  for (const Row& r : rows) {
    ASSERT_EQ(Call([&] { return RtpClient::requestKeyFrame(c, 1234, r.type); }), 0) << r.type;
    ASSERT_EQ(punch(), 0);
    ASSERT_TRUE(peer.Recv(got)) << r.type;
    if (r.rtcpType < 0) {
      EXPECT_EQ(got, probe) << r.type;
      continue;
    }
    ASSERT_GE(got.size(), 12u) << r.type;
    EXPECT_EQ(got[1], r.rtcpType) << r.type;
    EXPECT_EQ(got[0] & 0x1F, r.format) << r.type;
    ASSERT_TRUE(peer.Recv(got));
    EXPECT_EQ(got, probe);
  }

  EXPECT_EQ(Call([&] { return RtpClient::pauseStream(c, 999); }), -1);
}

// ---- learning the SSRC of a direction-3 stream

TEST_F(QlinkRtpTransport, TheFirstMatchingPacketTeachesTheSsrcAndNothingElseDoes) {
  Peer peer(ip);
  const int c = Create(Info());
  ASSERT_GT(c, 0);
  const unsigned short port = End(c).rtpPort;
  ASSERT_EQ(Add(c, Stream(3, 42, 96)), 0);
  ASSERT_EQ(Add(c, Stream(1, 4321, 96, "H264", ip, 9)), 0);
  ASSERT_EQ(Add(c, Stream(2, 999, 97)), 0);
  nub::RcVar<rtp::RtpTransport> t = Transport(c);
  struct State {
    unsigned state = 0, learned = 0;
    size_t recv = 0;
    int sendDirection = 0;
    std::string remoteIp;
    unsigned short bufferPort = 0;
  };
  auto state = [&] {
    State s;
    OnRtp([&] {
      s.state = t->noSsrcState;
      s.learned = t->learnedSsrc;
      s.recv = t->recvBuffers.size();
      s.sendDirection = t->streams.count(4321) ? t->streams[4321].direction : 0;
      if (t->streams.count(1234)) s.remoteIp = t->streams[1234].remoteIp;
      if (t->recvBuffers.count(1234)) s.bufferPort = t->recvBuffers[1234]->remoteRtpPort;
    });
    return s;
  };
  const Bytes payload = {0x65, 1, 2, 3};
  uint16_t seq = 1;
  auto send = [&](uint32_t ssrc, int pt) { peer.SendTo(ip, port, RtpPacket(seq++, 9000, ssrc, pt, payload)); };

  send(1234, 97);
  ASSERT_TRUE(WaitLogged("recv Unmatch pt(recv:local):97|96 ssrc:1234"));
  EXPECT_EQ(state().state, 1u);
  send(4321, 96);
  ASSERT_TRUE(WaitLogged("recv unidentified ssrc:4321 pt:96"));
  State s = state();
  EXPECT_EQ(s.state, 1u) << "a send stream's SSRC is never learnt";
  EXPECT_EQ(s.sendDirection, 1);
  send(1234, 96);
  ASSERT_TRUE(WaitLogged("create new buffer. handle ssrc:1234 pt:96 mime:H264"));
  s = state();
  EXPECT_EQ(s.state, 2u);
  EXPECT_EQ(s.learned, 1234u);
  EXPECT_EQ(s.recv, 2u);
  EXPECT_EQ(s.remoteIp, ip);
  EXPECT_EQ(s.bufferPort, peer.port());
  send(5678, 96);
  ASSERT_TRUE(WaitLogged("recv unidentified ssrc:5678 pt:96"));
  EXPECT_EQ(state().recv, 2u);
  EXPECT_EQ(Call([&] { return RtpClient::delStream(c, 0); }), 0);
  send(1234, 96);
  ASSERT_TRUE(WaitLogged("recv unidentified ssrc:1234 pt:96"));
  s = state();
  EXPECT_EQ(s.state, 0u);
  EXPECT_EQ(s.recv, 1u);
  send(1234, 100);
  ASSERT_TRUE(WaitLogged("recv unidentified pt:100 ssrc:1234"));
  OnRtp([&] { t = nullptr; });
}

// ---- RTCP routing

TEST_F(QlinkRtpTransport, RtcpGoesToTheBufferItsFirstPacketNames) {
  Peer peer(ip);
  Peer other(ip);
  const int c = Create(Info());
  ASSERT_GT(c, 0);
  const unsigned short rtcpPort = End(c).rtcpPort;
  ASSERT_EQ(Add(c, Stream(2, 1234, 96, "H264", ip)), 0);
  ASSERT_EQ(Add(c, Stream(1, 4321, 96, "H264", ip, 9, 0)), 0);
  nub::RcVar<rtp::RtpTransport> t = Transport(c);
  auto learnt = [&](uint32_t ssrc) {
    unsigned short p = 0;
    OnRtp([&] { p = t->streams[ssrc].remoteRtcpPort; });
    return p;
  };
  const std::string prefix = "conn:<" + std::to_string(c) + ">";

  // Dropped silently: nothing about it comes before the report behind it.
  peer.SendTo(ip, rtcpPort, Bytes{0x80, 200, 0, 1, 0, 0, 0x04, 0xD2});
  peer.SendTo(ip, rtcpPort, SenderReport(1234));
  ASSERT_TRUE(WaitLogged("ssrc:1234 input rtcp :" + std::to_string(peer.port())));
  EXPECT_EQ(Count(" recv rtcp. senderSsrc:"), 2u) << "the report and its port line only";
  EXPECT_EQ(Count("set remote port:" + std::to_string(peer.port())), 1u);
  EXPECT_EQ(learnt(1234), peer.port());

  other.SendTo(ip, rtcpPort, SenderReport(1234));
  ASSERT_TRUE(WaitLogged("ssrc:1234 input rtcp :" + std::to_string(other.port())));
  EXPECT_EQ(learnt(1234), peer.port()) << "a learnt port stays";

  peer.SendTo(ip, rtcpPort, ReceiverReport(77, 4321));
  ASSERT_TRUE(WaitLogged("ssrc:4321 input rtcp :" + std::to_string(peer.port())));
  EXPECT_EQ(learnt(4321), peer.port());

  // Early feedback starts with a report without blocks: the NACK behind it
  // names the stream.
  Bytes emptyReport = {0x80, 201, 0, 1};
  Put32(emptyReport, 77);
  Bytes nack = {0x81, 205, 0, 3};
  Put32(nack, 77);
  Put32(nack, 4321);
  Put32(nack, 0x00050000);
  const size_t before = Count("ssrc:4321 input rtcp :");
  peer.SendTo(ip, rtcpPort, Cat(Cat(emptyReport, Sdes(77)), nack));
  ASSERT_TRUE(WaitLogged("ssrc:4321 input rtcp :", before + 1));
  EXPECT_TRUE(WaitLogged("handle nack: 5|0"));

  struct Row {
    Bytes datagram;
    std::string line;
  } rows[] = {
      {Cat(Sdes(1234), SenderReport(1234)), "senderSsrc:1234 mediaSsrc(if have):0 pt:202 port:"},
      {Cat(Bye(1234), SenderReport(1234)), "senderSsrc:1234 mediaSsrc(if have):" + std::to_string(0x80C80006u) + " pt:203 port:"},
  };
  const size_t inputs = Count("input rtcp :");
  for (const Row& r : rows) {
    peer.SendTo(ip, rtcpPort, r.datagram);
    ASSERT_TRUE(WaitLogged(r.line)) << r.line;
  }
  EXPECT_EQ(Count("input rtcp :"), inputs) << "no buffer got them";
  EXPECT_EQ(Count(prefix + " senderSsrc:1234", nub::LOG_DEBUG), 2u);
  OnRtp([&] { t = nullptr; });
}

// ---- time-outs, punching, cut datagrams

TEST_F(QlinkRtpTransport, ASilentPeerRaisesTheTimeoutEventRepeatedlyAndNoneBelowOne) {
  const int quiet = Create(Info(), 0);
  const int timed = Create(Info(), 300);
  ASSERT_GT(quiet, 0);
  ASSERT_GT(timed, 0);
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(testsupport::WaitFor([&] { return Recorded::get().Events(timed, -101).size() >= 3; },
                                   std::chrono::seconds(30)));
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(850)) << "three time-outs of 300 ms";
  const auto events = Recorded::get().Events(timed, -101);
  EXPECT_NE(events[0].text.find("\"message\" : \"data recv timeout\""), std::string::npos) << events[0].text;
  EXPECT_NE(events[0].text.find("\"channel\" : " + std::to_string(timed)), std::string::npos) << events[0].text;
  EXPECT_TRUE(Recorded::get().Events(quiet, -101).empty());
}

TEST_F(QlinkRtpTransport, HolePunchesCarryTheirFixedBytes) {
  Peer rtpPeer(ip), rtcpPeer(ip);
  const int c = Create(Info(0, 0, false, ip, rtpPeer.port(), rtcpPeer.port()));
  ASSERT_GT(c, 0);
  EXPECT_EQ(Call([&] { return RtpClient::sendRtpHolePunchPacket(c, 1234); }), -1) << "no such stream";
  ASSERT_EQ(Add(c, Stream(1, 1234)), 0);
  ASSERT_EQ(Call([&] { return RtpClient::sendRtpHolePunchPacket(c, 1234); }), 0);
  ASSERT_EQ(Call([&] { return RtpClient::sendRtcpHolePunchPacket(c, 1234); }), 0);
  Bytes got;
  ASSERT_TRUE(rtpPeer.Recv(got));
  EXPECT_EQ(got, (Bytes{0x80, 0x7F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  ASSERT_TRUE(rtcpPeer.Recv(got));
  Bytes fir = {0x84, 0xCE, 0x00, 0x04};
  fir.resize(20, 0);
  EXPECT_EQ(got, fir);
}

TEST_F(QlinkRtpTransport, ADatagramOverTwoThousandBytesIsDroppedNotHandedOnCut) {
  Peer peer(ip);
  const int c = Create(Info());
  ASSERT_GT(c, 0);
  const unsigned short port = End(c).rtpPort;
  ASSERT_EQ(Add(c, Stream(2, 1234, 96, "H264", ip)), 0);
  nub::RcVar<rtp::RtpTransport> t = Transport(c);
  peer.SendTo(ip, port, RtpPacket(1, 100, 1234, 96, Bytes(2989, 0x41)));
  ASSERT_TRUE(WaitLogged("drop truncated datagram. port:" + std::to_string(peer.port())));
  bool started = true;
  OnRtp([&] { started = t->recvBuffers[1234]->started; });
  EXPECT_FALSE(started) << "the cut packet reached the buffer";
  peer.SendTo(ip, port, RtpPacket(2, 200, 1234, 96, Bytes(1988, 0x41)));  // exactly 2000 bytes
  ASSERT_TRUE(testsupport::WaitFor([&] {
    OnRtp([&] { started = t->recvBuffers[1234]->started; });
    return started;
  }));
  EXPECT_EQ(Count("drop truncated datagram"), 1u);
  OnRtp([&] { t = nullptr; });
}

// A send that would block is finished once the socket can take data: in a
// namespace of its own, lo lets a few packets out per second.
TEST(QlinkRtpShaped, ASendThatWouldBlockIsFinishedWhenTheSocketIsWritable) {
  auto Count = [](const std::string& text) {
    size_t n = 0;
    for (const auto& l : qlinktest::Captured()) n += l.text.find(text) != std::string::npos;
    return n;
  };
  const auto r = testsupport::RunInNamespaces({}, [&] {
    const std::string out = testsupport::Shell("tc qdisc add dev lo root tbf rate 400kbit burst 3000 latency 10s");
    if (out.compare(0, 4, "ERR ") == 0) {
      std::printf("no shaper: %s\n", out.c_str());
      ::_exit(77);
    }
    nub::Log::setLevel(0);
    nub::Log::setLogCallback(qlinktest::CaptureA, "");
    StartWorkers(1);
    const std::string ip = "127.0.0.1";
    Peer peer(ip);
    ms::RtpTransportInfo info = Info(0, 0, true, ip, peer.port());
    info.localIp = ip;
    const int c = Call([&] { return RtpClient::createTransport(Callbacks(), info, 0, ""); });
    ASSERT_GT(c, 0);
    ASSERT_EQ(0, Call([&] { return RtpClient::addStream(c, Stream(1, 1234, 96, "H264", ip)); }));
    OnRtp([&] { rtp::RtpSocketManager::instance()->sockets[c]->setSendBuffer(1); });
    Bytes frame = {0, 0, 0, 1, 0x65};
    frame.resize(60000, 0x5A);
    ASSERT_EQ(0, Call([&] {
      return RtpClient::inputStream(c, 1234, 0, reinterpret_cast<const char*>(frame.data()),
                                    static_cast<int>(frame.size()));
    }));
    std::vector<uint16_t> seqs;
    Bytes got;
    size_t bytes = 0;
    while (peer.Recv(got, 30000)) {
      ASSERT_GE(got.size(), 12u);
      seqs.push_back(static_cast<uint16_t>((got[2] << 8) | got[3]));
      bytes += got.size() - 12;
      if (got[1] & 0x80) break;  // the frame's last packet
    }
    ASSERT_FALSE(seqs.empty());
    for (size_t i = 0; i < seqs.size(); ++i) EXPECT_EQ(seqs[i], static_cast<uint16_t>(seqs[0] + i)) << i;
    EXPECT_GE(bytes, frame.size() - 4) << "the whole frame left, in order";
    EXPECT_GE(Count("retry sending ssrc:1234"), 1u) << "no send would block";
    bool busy = true;
    OnRtp([&] { busy = rtp::RtpSocketManager::instance()->sockets[c]->busy(); });
    EXPECT_FALSE(busy);
    OnRtp([&] { RtpClient::deleteTransport(c); });
    tcppeer::StopWorkers();
  });
  if (!r.skip.empty()) GTEST_SKIP() << r.skip;
  if (r.child.exit_code == 77) GTEST_SKIP() << "no token bucket queueing discipline: " << r.child.out;
  EXPECT_TRUE(r.child.Ok()) << r.child.out << r.child.err;
}

// ---- manager and facade

TEST_F(QlinkRtpTransport, UnknownChannelsGiveTheirValuesAndTheFirstCallSetsTheRange) {
  int start = -1, end = -1;
  EXPECT_EQ(Call([] { return RtpClient::deleteTransport(77); }), 0);
  rtp::RtpNetGetPortRange(start, end);
  EXPECT_EQ(start, 49152);
  EXPECT_EQ(end, 65535);
  EXPECT_EQ(Count("delete transport connid:77 size:0", nub::LOG_INFO), 1u);
  EXPECT_EQ(Call([] { return RtpClient::generateSsrc(77); }), 0u);
  ms::RtpSocketEnd e;
  e.ip = "keep";
  e.rtpPort = 11;
  e.rtcpPort = 12;
  EXPECT_EQ(Call([&] { return RtpClient::getTransport(77, e); }), -1);
  EXPECT_EQ(e.ip, "keep");
  EXPECT_EQ(e.rtpPort, 11);
  EXPECT_EQ(e.rtcpPort, 12);
  EXPECT_EQ(Call([] { return RtpClient::addStream(77, Stream(1, 5)); }), -1);
  EXPECT_EQ(Call([] { return RtpClient::inputStream(77, 5, 0, "x", 1); }), -1);
  EXPECT_EQ(Count("can't find trans:77", nub::LOG_INFO), 2u);
}

TEST_F(QlinkRtpTransport, ASetRangeAsTheFirstCallInstallsItsOwnBounds) {
  RtpClient::setPortRange(40000, 40100);
  int start = 0, end = 0;
  rtp::RtpNetGetPortRange(start, end);
  EXPECT_EQ(start, 40000);
  EXPECT_EQ(end, 40100);
}

TEST_F(QlinkRtpTransport, GeneratedSsrcsDifferWithinOneSecondAndAreNotInUse) {
  const int c = Create(Info());
  ASSERT_GT(c, 0);
  std::set<unsigned> seen;
  for (int i = 0; i < 20; ++i) seen.insert(Call([&] { return RtpClient::generateSsrc(c); }));
  EXPECT_EQ(seen.size(), 20u);
  EXPECT_EQ(seen.count(0), 0u);
}

TEST_F(QlinkRtpTransport, ACopiedDescriptionKeepsTheCallerValues) {
  ms::MediaDescription d = Stream(2, 5, 97, "opus", "10.0.0.1", 7, 8);
  d.userTag = -3;
  d.userData = 0x123456789ABCDEF0LL;
  d.userFlags = 0x7FFFFFFF;
  ms::MediaDescription copy;
  copy = d;
  EXPECT_EQ(copy.userTag, -3);
  EXPECT_EQ(copy.userData, 0x123456789ABCDEF0LL);
  EXPECT_EQ(copy.userFlags, 0x7FFFFFFF);
  EXPECT_EQ(copy.mime, "opus");
  EXPECT_EQ(copy.remoteRtcpPort, 8);
}

// ---- ports: cases that use the range or fixed numbers, one at a time

class QlinkRtpPortRange : public QlinkRtpTransport {};

TEST_F(QlinkRtpPortRange, TransportsTakeEvenPairsFromTheRange) {
  const int a = Create(Info());
  const int b = Create(Info());
  ASSERT_GT(a, 0);
  ASSERT_GT(b, 0);
  EXPECT_EQ(End(a).rtpPort, 49152);
  EXPECT_EQ(End(a).rtcpPort, 49153);
  EXPECT_EQ(End(b).rtpPort, 49154);
  EXPECT_EQ(End(b).rtcpPort, 49155);
  EXPECT_EQ(End(a).ip, ip);
  OnRtp([] { RtpClient::setPortRange(50001, 50100); });
  const int c = Create(Info());
  ASSERT_GT(c, 0);
  EXPECT_EQ(End(c).rtpPort, 50002);
  OnRtp([] { RtpClient::setPortRange(50200, 50200); });
  EXPECT_EQ(Create(Info()), -1);
  EXPECT_EQ(Count("detection fail. detect range: " + ip + " [50200,50200]", nub::LOG_ERROR), 1u);
}

TEST_F(QlinkRtpPortRange, GivenPortsBindAsTheMuxSettingSays) {
  struct Row {
    bool mux;
    unsigned short rtcpSeen;
    std::set<int> registered;
  } rows[] = {{false, 5001, {5000, 5001}}, {true, 5000, {5000}}};
  for (const Row& r : rows) {
    const int c = Create(Info(5000, 0, r.mux));
    ASSERT_GT(c, 0) << r.mux;
    EXPECT_EQ(End(c).rtpPort, 5000) << r.mux;
    EXPECT_EQ(End(c).rtcpPort, r.rtcpSeen) << r.mux;
    std::set<int> used;
    size_t sockets = 0;
    OnRtp([&] {
      used = rtp::g_used_port[ip];
      sockets = rtp::RtpSocketManager::instance()->size();
    });
    EXPECT_EQ(used, r.registered) << r.mux;
    EXPECT_EQ(sockets, r.mux ? 1u : 2u);
    EXPECT_EQ(Call([&] { return RtpClient::deleteTransport(c); }), 1);
    OnRtp([&] { used = rtp::g_used_port[ip]; });
    EXPECT_TRUE(used.empty()) << "ports released";
  }
}

TEST_F(QlinkRtpPortRange, TakenOrOversizedPortsAreRefused) {
  OnRtp([&] { rtp::RtpNetAddUsedPort(ip, {5001}); });
  size_t before = 9;
  OnRtp([&] { before = rtp::RtpTransportManager::instance()->transports.size(); });
  EXPECT_EQ(Create(Info(5000, 0, true)), -3);
  EXPECT_EQ(Create(Info(5000, 0, false)), -3);
  size_t after = 9;
  OnRtp([&] { after = rtp::RtpTransportManager::instance()->transports.size(); });
  EXPECT_EQ(after, before);
  EXPECT_EQ(Create(Info(65535, 0, false)), -2);
  EXPECT_EQ(Create(Info(65535, 0, true)), -2);
  EXPECT_EQ(Count("port over 65535. rtp_port:65535 rtcp_port:65536", nub::LOG_ERROR), 2u);
  ms::RtpTransportInfo bad = Info();
  bad.localIp = "127..0.1";
  EXPECT_EQ(Create(bad), -1);
  EXPECT_EQ(Count("create transport fail: localIp error.127..0.1", nub::LOG_ERROR), 1u);
}

TEST_F(QlinkRtpPortRange, APairWhoseRtcpPortIsBusyIsAbandonedForTheNextEvenPort) {
  Peer blocker(ip, 50011);  // no address reuse: binding its port fails
  ASSERT_TRUE(blocker.bound());
  OnRtp([] { RtpClient::setPortRange(50010, 50020); });
  const int c = Create(Info());
  ASSERT_GT(c, 0);
  EXPECT_EQ(End(c).rtpPort, 50012);
  EXPECT_EQ(End(c).rtcpPort, 50013);
  EXPECT_EQ(Count("detecting bind rtcp fail. ip:" + ip + " port:50010 err:-1 msg:bind false", nub::LOG_WARN), 1u);
  size_t sockets = 0;
  OnRtp([&] { sockets = rtp::RtpSocketManager::instance()->size(); });
  EXPECT_EQ(sockets, 2u) << "the abandoned RTP socket was deleted";
}

}  // namespace rtp_transport_cases
