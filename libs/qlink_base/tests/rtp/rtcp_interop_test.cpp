// Our RTCP against outside programs: tshark decodes the packets we build,
// and a GStreamer rtpbin receiving our RTP and sender reports answers with
// receiver reports and NACKs that our parser reads.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/deps/rtp/media_server/rtp_payload.h"
#include "base/deps/rtp/media_server/rtp_rtcp.h"
#include "base/deps/rtp/media_server/rtp_session.h"
#include "rtcp_recorder.h"
#include "testsupport/child_process.h"
#include "testsupport/ports.h"
#include "testsupport/temp_dir.h"

namespace rtcp_interop_cases {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;
using rtcp_recorder::RecordingSession;

constexpr uint32_t kOurs = 0x5EED0001;
constexpr uint32_t kMedia = 0xAABBCCDD;

bool HaveProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && ::access((fs::path(dir) / name).c_str(), X_OK) == 0) return true;
  return false;
}

// Datagrams as IPv4/UDP on 127.0.0.1 in a pcap file of raw IP frames.
void WritePcap(const fs::path& file, const std::vector<Bytes>& datagrams, uint16_t port) {
  std::ofstream out(file, std::ios::binary);
  auto le32 = [&out](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto le16 = [&out](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  le32(0xA1B2C3D4);
  le16(2);
  le16(4);
  le32(0);
  le32(0);
  le32(65535);
  le32(101);  // raw IP
  uint32_t index = 0;
  for (const Bytes& d : datagrams) {
    Bytes ip(28);
    const size_t total = 28 + d.size();
    ip[0] = 0x45;
    ip[2] = static_cast<uint8_t>(total >> 8);
    ip[3] = static_cast<uint8_t>(total);
    ip[5] = static_cast<uint8_t>(index);
    ip[8] = 64;
    ip[9] = 17;
    for (int i : {12, 16}) {
      ip[i] = 127;
      ip[i + 3] = 1;
    }
    uint32_t sum = 0;
    for (int i = 0; i < 20; i += 2) sum += (ip[i] << 8) | ip[i + 1];
    while (sum >> 16) sum = (sum & 0xFFFF) + (sum >> 16);
    ip[10] = static_cast<uint8_t>(~sum >> 8);
    ip[11] = static_cast<uint8_t>(~sum);
    ip[20] = 0x9C;  // source port 40000
    ip[21] = 0x40;
    ip[22] = static_cast<uint8_t>(port >> 8);
    ip[23] = static_cast<uint8_t>(port);
    ip[24] = static_cast<uint8_t>((8 + d.size()) >> 8);
    ip[25] = static_cast<uint8_t>(8 + d.size());
    le32(index++);
    le32(0);
    le32(static_cast<uint32_t>(total));
    le32(static_cast<uint32_t>(total));
    out.write(reinterpret_cast<const char*>(ip.data()), 28);
    out.write(reinterpret_cast<const char*>(d.data()), static_cast<std::streamsize>(d.size()));
  }
}

Bytes Rtp(uint16_t seq, uint32_t ssrc) {
  Bytes p(40, 0x11);
  p[0] = 0x80;
  p[1] = 96;
  p[2] = static_cast<uint8_t>(seq >> 8);
  p[3] = static_cast<uint8_t>(seq);
  for (int i = 0; i < 4; i++) p[8 + i] = static_cast<uint8_t>(ssrc >> (24 - 8 * i));
  return p;
}

template <typename Pack>
Bytes Build(Pack pack) {
  Bytes b(1500);
  const int n = pack(b.data(), static_cast<int>(b.size()));
  b.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return b;
}

std::string Hex(uint32_t v) {
  char s[16];
  snprintf(s, sizeof(s), "0x%08x", v);
  return s;
}

TEST(RtcpTshark, DecodesOurPacketsWithoutErrors) {
  if (!HaveProgram("tshark")) GTEST_SKIP() << "tshark is not installed; this case needs it";
  RecordingSession session(kOurs, 1);
  rtp_set_info(session.s, "corvane@test", "tester");
  for (uint16_t seq = 1; seq <= 12; seq++) {
    if (seq == 7) continue;
    Bytes p = Rtp(seq, kMedia);
    rtp_onreceived(session.s, p.data(), static_cast<int>(p.size()));
  }
  Bytes sent = Rtp(1, kOurs);
  rtp_onsend(session.s, sent.data(), static_cast<int>(sent.size()));

  std::vector<Bytes> datagrams;
  std::vector<std::string> expected;  // tshark's field line per datagram
  const std::string ours = Hex(kOurs), media = Hex(kMedia);

  datagrams.push_back(Build([&](uint8_t* b, int n) { return rtp_rtcp_report(session.s, b, n); }));
  // Report blocks and SDES chunks both print as identifiers.
  expected.push_back("200,202|" + ours + "|" + media + "," + ours + "||||||||||||");
  session.s->role = RTP_RECEIVER;
  datagrams.push_back(Build([&](uint8_t* b, int n) {
    int r = rtp_rtcp_report(session.s, b, n);
    return r + rtp_rtcp_bye(session.s, b + r, n - r);
  }));
  expected.push_back("201,202,203|" + ours + "|" + media + "," + ours + "," + ours + "||||||||||||");
  const uint8_t app[5] = {'h', 'e', 'l', 'l', 'o'};
  datagrams.push_back(Build([&](uint8_t* b, int n) { return rtp_rtcp_app(session.s, b, n, "CRVN", app, 5); }));
  expected.push_back("204||" + ours + "||||||||||||");

  rtcp_nack_t nack[2] = {{1000, 0x0005}, {65535, 0x8000}};
  rtcp_rtpfb_t nfb = {};
  nfb.media = kMedia;
  nfb.u.nack = {nack, 2};
  datagrams.push_back(Build([&](uint8_t* b, int n) { return rtp_rtcp_rtpfb(session.s, b, n, 1, &nfb); }));
  // tshark lists the PIDs with the numbers their BLP bits add (unwrapped).
  expected.push_back("205|" + ours + "||" + media + "|1000,1001,1003,65535,65551|0x0005,0x8000|||||||||");

  rtcp_psfb_t pli = {};
  pli.media = kMedia;
  datagrams.push_back(Build([&](uint8_t* b, int n) { return rtp_rtcp_psfb(session.s, b, n, 1, &pli); }));
  expected.push_back("206|" + ours + "||" + media + "|||||||||||");

  rtcp_fir_t fir[2] = {{kMedia, 7}, {0x01020304, 200}};
  rtcp_psfb_t ffb = {};
  ffb.u.fir = {fir, 2};
  datagrams.push_back(Build([&](uint8_t* b, int n) { return rtp_rtcp_psfb(session.s, b, n, 4, &ffb); }));
  expected.push_back("206|" + ours + "||0x00000000|||" + media + ",0x01020304|7,200|||||||");

  rtcp_remb_t remb[2] = {{kMedia, 5, 123456}, {0x01020304, 5, 123456}};
  rtcp_psfb_t rfb = {};
  rfb.u.remb = {remb, 2};
  datagrams.push_back(Build([&](uint8_t* b, int n) { return rtp_rtcp_psfb(session.s, b, n, 15, &rfb); }));
  expected.push_back("206|" + ours + "||0x00000000|||||5|123456|" + media + ",0x01020304||||");

  std::vector<rtcp_ccfb_t> tcc(40);
  for (int i = 0; i < 40; i++) {
    tcc[i].received = (i < 20 || i % 5 != 0) ? 1 : 0;
    tcc[i].ato = static_cast<uint16_t>(i == 30 ? 500 : (i == 33 ? -20 : i % 60));
  }
  rtcp_rtpfb_t tfb = {};
  tfb.media = kMedia;
  tfb.u.tcc01 = {tcc.data(), 40, -1000, 65500, 9};
  datagrams.push_back(Build([&](uint8_t* b, int n) { return rtp_rtcp_rtpfb(session.s, b, n, 15, &tfb); }));
  expected.push_back("205|" + ours + "||" + media + "||||||||65500|40|-1000|9");

  for (const Bytes& d : datagrams) ASSERT_GE(d.size(), 12u);

  testsupport::TempDir dir;
  const fs::path file = fs::path(dir.path()) / "rtcp.pcap";
  const uint16_t port = 5004;
  WritePcap(file, datagrams, port);
  const std::string decode = "udp.port==" + std::to_string(port) + ",rtcp";

  auto verbose = testsupport::ChildProcess::Spawn({"tshark", "-r", file.string(), "-d", decode, "-V"});
  const auto& v = verbose->Wait();
  ASSERT_EQ(v.exit_code, 0) << v.err;
  EXPECT_EQ(v.out.find("Malformed"), std::string::npos) << v.out;
  EXPECT_EQ(v.out.find("Expert Info (Error"), std::string::npos) << v.out;
  EXPECT_NE(v.out.find("CNAME"), std::string::npos);
  EXPECT_NE(v.out.find("corvane@test"), std::string::npos);

  std::vector<std::string> args = {"tshark",      "-r", file.string(),  "-d", decode,        "-T", "fields", "-E",
                                   "separator=|", "-E", "occurrence=a", "-E", "aggregator=,"};
  for (const char* f :
       {"rtcp.pt", "rtcp.senderssrc", "rtcp.ssrc.identifier", "rtcp.mediassrc", "rtcp.rtpfb.nack_pid",
        "rtcp.rtpfb.nack_blp", "rtcp.psfb.fir.fci.ssrc", "rtcp.psfb.fir.fci.csn", "rtcp.psfb.remb.fci.br_exp",
        "rtcp.psfb.remb.fci.br_mantissa", "rtcp.psfb.remb.fci.ssrc", "rtcp.rtpfb.transportcc.baseseq",
        "rtcp.rtpfb.transportcc.statuscount", "rtcp.rtpfb.transportcc.reftime", "rtcp.rtpfb.transportcc.pktcount"}) {
    args.push_back("-e");
    args.push_back(f);
  }
  auto fields = testsupport::ChildProcess::Spawn(args);
  const auto& r = fields->Wait();
  ASSERT_EQ(r.exit_code, 0) << r.err;
  std::istringstream lines(r.out);
  std::vector<std::string> got;
  for (std::string line; std::getline(lines, line);) got.push_back(line);
  ASSERT_EQ(got.size(), expected.size()) << r.out;
  for (size_t i = 0; i < expected.size(); i++) EXPECT_EQ(got[i], expected[i]) << "datagram " << i;

  // Our own parser reads the same datagrams to the same items.
  RecordingSession peer(kMedia);
  for (const Bytes& d : datagrams) peer.Input(d);
  bool saw_nack = false, saw_fir = false;
  for (const auto& m : peer.recorder.messages) {
    if (m.type == 205 + 256) {
      saw_nack = true;
      EXPECT_EQ(m.fields, (rtcp_recorder::Fields{kMedia, 2, 1000, 5, 65535, 0x8000}));
    }
    if (m.type == 206 + 4 * 256) {
      saw_fir = true;
      EXPECT_EQ(m.fields, (rtcp_recorder::Fields{0, 2, kMedia, 7, 0x01020304, 200}));
    }
  }
  EXPECT_TRUE(saw_nack);
  EXPECT_TRUE(saw_fir);
}

// ---- GStreamer ----

struct Udp {
  int fd = -1;
  uint16_t port = 0;
  Udp() {
    fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) return;
    socklen_t len = sizeof(a);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
  }
  ~Udp() {
    if (fd >= 0) ::close(fd);
  }
  void SendTo(uint16_t to, const void* data, size_t bytes) const {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(to);
    ::sendto(fd, data, bytes, 0, reinterpret_cast<sockaddr*>(&a), sizeof(a));
  }
  // Every datagram waiting now, after up to wait_ms for the first.
  std::vector<Bytes> Drain(int wait_ms) const {
    std::vector<Bytes> out;
    pollfd p{fd, POLLIN, 0};
    while (::poll(&p, 1, out.empty() ? wait_ms : 0) > 0) {
      Bytes b(2048);
      const ssize_t n = ::recv(fd, b.data(), b.size(), 0);
      if (n <= 0) break;
      b.resize(static_cast<size_t>(n));
      out.push_back(std::move(b));
    }
    return out;
  }
};

struct Sender {
  const Udp* udp;
  uint16_t port;
  rtp_session_t* session;
  std::set<uint16_t> drop;
  std::set<uint16_t> made;  // every packet the coder handed over, dropped or not
  static void* Alloc(void*, int bytes) { return malloc(static_cast<size_t>(bytes)); }
  static void Free(void*, void* p) { free(p); }
  static int Packet(void* param, const void* packet, int bytes, uint32_t, int) {
    Sender* s = static_cast<Sender*>(param);
    const uint8_t* p = static_cast<const uint8_t*>(packet);
    const uint16_t seq = static_cast<uint16_t>((p[2] << 8) | p[3]);
    rtp_onsend(s->session, packet, bytes);
    s->made.insert(seq);
    if (!s->drop.count(seq)) s->udp->SendTo(s->port, packet, static_cast<size_t>(bytes));
    return 0;
  }
};

// The sequence numbers a NACK names: each PID and the bits of its BLP.
void AddNacked(const rtcp_recorder::Fields& f, std::set<uint16_t>* out) {
  for (size_t i = 2; i + 1 < f.size(); i += 2) {
    out->insert(static_cast<uint16_t>(f[i]));
    for (int bit = 0; bit < 16; bit++)
      if (f[i + 1] & (1u << bit)) out->insert(static_cast<uint16_t>(f[i] + bit + 1));
  }
}

TEST(RtcpGstreamer, RtpbinReportsOnOurStreamAndNacksTheGaps) {
  if (!HaveProgram("gst-launch-1.0")) GTEST_SKIP() << "gst-launch-1.0 is not installed; this case needs it";
  Udp ours;
  ASSERT_GT(ours.port, 0);
  const std::string caps = "application/x-rtp,media=video,clock-rate=90000,encoding-name=H264,payload=96";
  uint16_t rtp_port = 0, rtcp_port = 0;
  std::unique_ptr<testsupport::ChildProcess> gst;
  auto gst_started = std::chrono::steady_clock::now();
  // The ports are free when chosen; another program may take one first, so
  // a pipeline that never reports is started again on new ones.
  auto start_gst = [&]() {
    if (gst) gst->Stop();
    rtp_port = testsupport::FreeUdpPort();
    rtcp_port = testsupport::FreeUdpPort();
    for (int i = 0; i < 10 && rtcp_port == rtp_port; i++) rtcp_port = testsupport::FreeUdpPort();
    gst = testsupport::ChildProcess::Spawn({"gst-launch-1.0",
                                            "-q",
                                            "rtpbin",
                                            "name=rb",
                                            "rtp-profile=avpf",
                                            "do-retransmission=true",
                                            "latency=2000",
                                            "udpsrc",
                                            "address=127.0.0.1",
                                            "port=" + std::to_string(rtp_port),
                                            "caps=" + caps,
                                            "!",
                                            "rb.recv_rtp_sink_0",
                                            "rb.",
                                            "!",
                                            "rtph264depay",
                                            "!",
                                            "fakesink",
                                            "udpsrc",
                                            "address=127.0.0.1",
                                            "port=" + std::to_string(rtcp_port),
                                            "caps=application/x-rtcp",
                                            "!",
                                            "rb.recv_rtcp_sink_0",
                                            "rb.send_rtcp_src_0",
                                            "!",
                                            "udpsink",
                                            "host=127.0.0.1",
                                            "port=" + std::to_string(ours.port),
                                            "sync=false",
                                            "async=false"});
    gst_started = std::chrono::steady_clock::now();
  };
  start_gst();

  RecordingSession session(kOurs, 1);
  rtp_set_info(session.s, "corvane@test", nullptr);
  Sender sender{&ours, rtp_port, session.s, {}, {}};
  rtp_payload_t handler{Sender::Alloc, Sender::Free, Sender::Packet};
  rtp_payload_coder_t* coder = rtp_payload_encode_create(96, "H264", 1000, kOurs, &handler, &sender);
  ASSERT_NE(coder, nullptr);

  // Access units: SPS, PPS and an IDR slice, then non-IDR slices, in
  // length-prefixed form; one packet each, five a second, evenly. The jitter
  // buffer also asks again for a packet that comes half a spacing later than
  // expected: a packet this test itself sent that late may be named too.
  auto unit = [](std::initializer_list<Bytes> nalus) {
    Bytes au;
    for (const Bytes& n : nalus) {
      const uint32_t size = static_cast<uint32_t>(n.size());
      for (int i = 3; i >= 0; i--) au.push_back(static_cast<uint8_t>(size >> (8 * i)));
      au.insert(au.end(), n.begin(), n.end());
    }
    return au;
  };
  const Bytes sps = {0x67, 0x42, 0xC0, 0x1E, 0xDA, 0x02, 0x80, 0xBF, 0xE5, 0x84, 0x00};
  const Bytes pps = {0x68, 0xCE, 0x3C, 0x80};
  Bytes idr(1000, 0x5A);
  idr[0] = 0x65;
  Bytes slice(800, 0x33);
  slice[0] = 0x41;

  bool reported = false;
  std::set<uint16_t> nacked, sent_late;
  std::vector<uint16_t> dropped;
  uint32_t timestamp = 0;
  int frame = 0, drop_from = -1;
  auto last_sr = std::chrono::steady_clock::now() - std::chrono::seconds(10);
  const auto start = std::chrono::steady_clock::now();
  const auto deadline = start + std::chrono::seconds(90);
  while (std::chrono::steady_clock::now() < deadline) {
    const auto due = start + frame * std::chrono::milliseconds(200);
    std::this_thread::sleep_until(due);
    if (std::chrono::steady_clock::now() - due > std::chrono::milliseconds(50)) {
      uint16_t seq = 0;
      rtp_payload_encode_getinfo(coder, &seq, nullptr);
      for (int k = 0; k < 4; k++) sent_late.insert(static_cast<uint16_t>(seq + k));
    }
    if (!reported && std::chrono::steady_clock::now() - gst_started > std::chrono::seconds(20)) {
      start_gst();
      sender.port = rtp_port;
    }
    // Once gst reports on our stream it is receiving: leave out a few packets.
    if (reported && drop_from < 0) {
      drop_from = frame;
      uint16_t seq = 0;
      uint32_t ts = 0;
      rtp_payload_encode_getinfo(coder, &seq, &ts);
      for (int k : {4, 5, 9, 14}) {
        dropped.push_back(static_cast<uint16_t>(seq + k));
        sender.drop.insert(static_cast<uint16_t>(seq + k));
      }
    }
    const Bytes au = frame % 10 == 0 ? unit({sps, pps, idr}) : unit({slice});
    ASSERT_EQ(rtp_payload_encode_input(coder, au.data(), static_cast<int>(au.size()), timestamp), 0);
    timestamp += 18000;
    ++frame;
    if (std::chrono::steady_clock::now() - last_sr > std::chrono::seconds(1)) {
      last_sr = std::chrono::steady_clock::now();
      uint8_t sr[512];
      const int n = rtp_rtcp_report(session.s, sr, sizeof(sr));
      ASSERT_GT(n, 0);
      ASSERT_LE(n, static_cast<int>(sizeof(sr)));
      ours.SendTo(rtcp_port, sr, static_cast<size_t>(n));
    }
    for (const Bytes& d : ours.Drain(0)) {
      session.recorder.messages.clear();
      session.Input(d);
      for (const auto& m : session.recorder.messages) {
        if (m.type == RTCP_RR && !m.fields.empty() && m.fields[0] == kOurs) reported = true;
        if (m.type == RTCP_RTPFB + 256 && drop_from >= 0) AddNacked(m.fields, &nacked);
      }
    }
    bool all = drop_from >= 0;
    for (uint16_t s : dropped) all = all && nacked.count(s);
    if (reported && all && frame > drop_from + 16) break;
  }
  rtp_payload_encode_destroy(coder);
  gst->Stop();
  EXPECT_TRUE(reported) << "no receiver report named our SSRC; gst said: " << gst->Wait().err;
  std::set<uint16_t> extra, never_made;
  for (uint16_t s : nacked) {
    if (!sender.made.count(s)) never_made.insert(s);
    else if (!sender.drop.count(s) && !sent_late.count(s)) extra.insert(s);
  }
  for (uint16_t s : dropped) EXPECT_TRUE(nacked.count(s)) << "never asked for " << s;
  EXPECT_TRUE(never_made.empty()) << "asked for " << never_made.size() << " numbers our coder skipped, first "
                                  << (never_made.empty() ? 0 : *never_made.begin());
  // A loaded machine may hand gst a packet sent in time late now and then.
  EXPECT_LE(extra.size(), 2u) << "asked for " << extra.size() << " packets that were sent in time, first "
                              << (extra.empty() ? 0 : *extra.begin());
}

}  // namespace rtcp_interop_cases
