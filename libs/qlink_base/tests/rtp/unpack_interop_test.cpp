// Real senders into our unpackers: ffmpeg and GStreamer send RTP made from
// ffmpeg-encoded files to a socket of the test on loopback; the frames we
// rebuild, written to a file, decode to the source's frames (video) or
// count as many as the source has (audio).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/deps/rtp/media_server/rtp_demuxer.h"
#include "base/deps/rtp/media_server/rtp_payload.h"
#include "base/deps/rtp/media_server/rtp_payload_helper.h"
#include "testsupport/child_process.h"
#include "testsupport/temp_dir.h"
#include "testsupport/param_names.h"

namespace rtp_unpack_interop_cases {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

bool HaveProgram(const char* name) {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && ::access((fs::path(dir) / name).c_str(), X_OK) == 0) return true;
  return false;
}

// A UDP socket on 127.0.0.1 that keeps every datagram from a thread of its own.
class Receiver {
 public:
  Receiver() {
    fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    const int size = 8 << 20;
    ::setsockopt(fd_, SOL_SOCKET, SO_RCVBUF, &size, sizeof(size));
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof(a)) != 0) return;
    socklen_t len = sizeof(a);
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
    port_ = ntohs(a.sin_port);
    thread_ = std::thread([this] { Run(); });
  }
  ~Receiver() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (fd_ >= 0) ::close(fd_);
  }
  uint16_t port() const { return port_; }
  // Stops reading once the socket holds nothing more; the datagrams kept.
  std::vector<Bytes> Finish() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    return std::move(packets_);
  }

 private:
  void Run() {
    for (;;) {
      pollfd p{fd_, POLLIN, 0};
      const int ready = ::poll(&p, 1, 50);
      if (ready <= 0) {
        if (stop_) return;
        continue;
      }
      Bytes b(65536);
      const ssize_t n = ::recv(fd_, b.data(), b.size(), 0);
      if (n <= 0) continue;
      b.resize(static_cast<size_t>(n));
      packets_.push_back(std::move(b));
    }
  }
  int fd_ = -1;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::vector<Bytes> packets_;
};

enum class Writer { kAnnexB, kIvfVp8, kIvfVp9, kRaw, kCount };

struct InteropCase {
  const char* what;
  const char* source_ext;
  std::vector<std::string> make;  // ffmpeg arguments after the input, before the output file
  std::vector<std::string> send;  // {SRC} and {PORT} are replaced
  int payload;
  const char* encoding;
  Writer writer;
  const char* out_ext;
};

void PrintTo(const InteropCase& c, std::ostream* os) { *os << c.what; }

std::vector<std::string> Fill(std::vector<std::string> args, const std::string& src, uint16_t port) {
  for (std::string& a : args) {
    for (size_t at; (at = a.find("{SRC}")) != std::string::npos;) a.replace(at, 5, src);
    for (size_t at; (at = a.find("{PORT}")) != std::string::npos;) a.replace(at, 6, std::to_string(port));
  }
  return args;
}

void PutLe(Bytes* b, uint64_t v, int n) {
  for (int i = 0; i < n; i++) b->push_back(static_cast<uint8_t>(v >> (8 * i)));
}

struct Frames {
  std::vector<Bytes> list;
  std::vector<int> flags;
  static int Packet(void* param, const void* data, int bytes, uint32_t, int flags) {
    Frames* f = static_cast<Frames*>(param);
    const uint8_t* p = static_cast<const uint8_t*>(data);
    f->list.emplace_back(p, p + bytes);
    f->flags.push_back(flags);
    return 0;
  }
};

Bytes Output(const Frames& frames, Writer writer) {
  Bytes out;
  if (writer == Writer::kIvfVp8 || writer == Writer::kIvfVp9) {
    out = {'D', 'K', 'I', 'F', 0, 0, 32, 0};
    out.insert(out.end(), writer == Writer::kIvfVp8 ? "VP80" : "VP90",
               (writer == Writer::kIvfVp8 ? "VP80" : "VP90") + 4);
    PutLe(&out, 320, 2);
    PutLe(&out, 240, 2);
    PutLe(&out, 25, 4);
    PutLe(&out, 1, 4);
    PutLe(&out, frames.list.size(), 4);
    PutLe(&out, 0, 4);
  }
  uint64_t pts = 0;
  for (const Bytes& f : frames.list) {
    if (writer == Writer::kAnnexB) out.insert(out.end(), {0, 0, 0, 1});
    if (writer == Writer::kIvfVp8 || writer == Writer::kIvfVp9) {
      PutLe(&out, f.size(), 4);
      PutLe(&out, pts++, 8);
    }
    out.insert(out.end(), f.begin(), f.end());
  }
  return out;
}

// The md5 column of ffmpeg's framemd5 of the decoded video.
std::vector<std::string> FrameMd5(const std::string& file) {
  auto ff = testsupport::ChildProcess::Spawn(
      {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-i", file, "-map", "0:v", "-f", "framemd5", "-"});
  const auto& r = ff->Wait();
  EXPECT_EQ(r.exit_code, 0) << r.err;
  std::vector<std::string> md5;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line[0] == '#') continue;
    md5.push_back(line.substr(line.rfind(',') + 1));
  }
  return md5;
}

// Packets of the first audio stream, counted by ffprobe.
int PacketCount(const std::string& file) {
  auto probe = testsupport::ChildProcess::Spawn({"ffprobe", "-v", "error", "-select_streams", "a:0", "-count_packets",
                                                 "-show_entries", "stream=nb_read_packets", "-of", "csv=p=0", file});
  const auto& r = probe->Wait();
  EXPECT_EQ(r.exit_code, 0) << r.err;
  return std::atoi(r.out.c_str());
}

class UnpackInterop : public ::testing::TestWithParam<InteropCase> {};

TEST_P(UnpackInterop, RebuildsTheSourceFrames) {
  const InteropCase& c = GetParam();
  if (!HaveProgram("ffmpeg") || !HaveProgram("ffprobe")) GTEST_SKIP() << "ffmpeg is not installed; this case needs it";
  if (c.send[0] == "gst-launch-1.0" && !HaveProgram("gst-launch-1.0"))
    GTEST_SKIP() << "gst-launch-1.0 is not installed; this case needs it";
  testsupport::TempDir dir;
  const std::string src = (fs::path(dir.path()) / (std::string("source.") + c.source_ext)).string();
  std::vector<std::string> make = {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y"};
  make.insert(make.end(), c.make.begin(), c.make.end());
  make.push_back(src);
  {
    auto encoder = testsupport::ChildProcess::Spawn(make);
    const auto& r = encoder->Wait();
    ASSERT_EQ(r.exit_code, 0) << r.err;
  }

  Receiver receiver;
  ASSERT_GT(receiver.port(), 0);
  {
    auto sender = testsupport::ChildProcess::Spawn(Fill(c.send, src, receiver.port()));
    const auto& r = sender->Wait();
    ASSERT_EQ(r.exit_code, 0) << r.err;
  }
  const std::vector<Bytes> packets = receiver.Finish();
  ASSERT_GT(packets.size(), 10u);

  Frames frames;
  rtp_payload_t handler{nullptr, nullptr, Frames::Packet};
  rtp_payload_coder_t* coder = rtp_payload_decode_create(c.payload, c.encoding, &handler, &frames);
  ASSERT_NE(coder, nullptr);
  int used = 0;
  Bytes last;
  for (const Bytes& p : packets) {
    if (p.size() < 12 || (p[1] & 0x7F) != c.payload) continue;  // RTCP or another stream
    used += rtp_payload_decode_input(coder, p.data(), static_cast<int>(p.size())) == 1;
    last = p;
  }
  ASSERT_FALSE(last.empty()) << "no packet of payload type " << c.payload;
  if (c.writer == Writer::kRaw) {
    // The transport-stream unpacker ends a frame at the next timestamp: a
    // packet one on with a new one ends the last.
    Bytes end(last.begin(), last.begin() + 12);
    end[1] &= 0x7F;
    const uint16_t seq = static_cast<uint16_t>(((end[2] << 8) | end[3]) + 1);
    end[2] = static_cast<uint8_t>(seq >> 8);
    end[3] = static_cast<uint8_t>(seq);
    end[7] = static_cast<uint8_t>(end[7] + 1);
    end.push_back(0);
    rtp_payload_decode_input(coder, end.data(), static_cast<int>(end.size()));
  }
  rtp_payload_decode_destroy(coder);
  EXPECT_GT(used, 0);
  for (size_t i = 0; i < frames.flags.size(); i++) EXPECT_EQ(frames.flags[i], 0) << "frame " << i;

  if (c.writer == Writer::kCount) {
    const int source = PacketCount(src);
    int expected = source;
    if (std::string(c.encoding) == "mpeg4-generic") {
      // ffmpeg's sender leaves out the tail of its AU buffer: count the AU
      // headers that were sent.
      expected = 0;
      for (const Bytes& p : packets)
        if (p.size() >= 14 && (p[1] & 0x7F) == c.payload) expected += (((p[12] << 8) | p[13]) + 7) / 16;
      EXPECT_GE(expected, source - 10);
    }
    EXPECT_EQ(static_cast<int>(frames.list.size()), expected);
    return;
  }
  const std::string out = (fs::path(dir.path()) / (std::string("rebuilt.") + c.out_ext)).string();
  {
    const Bytes bytes = Output(frames, c.writer);
    std::ofstream f(out, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  auto want = FrameMd5(src);
  ASSERT_GT(want.size(), 10u);
  if (c.writer == Writer::kRaw) {
    // ffmpeg's transport-stream sender keeps its last buffer: the reference
    // is what arrived (the payloads one after the other), a prefix of the source.
    const std::string arrived = (fs::path(dir.path()) / "arrived.ts").string();
    std::ofstream f(arrived, std::ios::binary);
    for (const Bytes& p : packets)
      if (p.size() > 12 && (p[1] & 0x7F) == c.payload)
        f.write(reinterpret_cast<const char*>(p.data() + 12), static_cast<std::streamsize>(p.size() - 12));
    f.close();
    const auto sent = FrameMd5(arrived);
    ASSERT_GE(sent.size(), want.size() - 5);
    // All but the last, which may be cut short, are the source's.
    ASSERT_TRUE(std::equal(sent.begin(), sent.end() - 1, want.begin()));
    want = sent;
  }
  const auto got = FrameMd5(out);
  EXPECT_EQ(got.size(), want.size());
  EXPECT_TRUE(got == want) << "decoded frames differ";
}

const std::vector<std::string> kVideo = {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-t", "2"};
const std::vector<std::string> kAudio = {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000", "-t", "2"};

std::vector<std::string> With(std::vector<std::string> a, std::initializer_list<std::string> more) {
  a.insert(a.end(), more);
  return a;
}

std::vector<std::string> Ffmpeg(std::initializer_list<std::string> more) {
  std::vector<std::string> a = {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel",     "error",
                                "-re",    "-i",           "{SRC}",    "-payload_type", "96"};
  a.insert(a.end(), more);
  return a;
}

INSTANTIATE_TEST_SUITE_P(
    Senders, UnpackInterop,
    ::testing::Values(
        InteropCase{"H264_gstreamer_STAP_A",
                    "h264",
                    With(kVideo, {"-c:v", "libx264", "-g", "25", "-bf", "0", "-f", "h264"}),
                    {"gst-launch-1.0", "-q", "filesrc", "location={SRC}", "!", "h264parse", "!", "rtph264pay",
                     "aggregate-mode=zero-latency", "config-interval=-1", "pt=96", "!", "udpsink", "host=127.0.0.1",
                     "port={PORT}"},
                    96,
                    "H264",
                    Writer::kAnnexB,
                    "h264"},
        InteropCase{"H264_ffmpeg", "h264", With(kVideo, {"-c:v", "libx264", "-g", "25", "-f", "h264"}),
                    Ffmpeg({"-c", "copy", "-f", "rtp", "rtp://127.0.0.1:{PORT}"}), 96, "H264", Writer::kAnnexB, "h264"},
        InteropCase{"H265_ffmpeg", "h265",
                    With(kVideo, {"-c:v", "libx265", "-x265-params", "log-level=error", "-f", "hevc"}),
                    Ffmpeg({"-c", "copy", "-f", "rtp", "rtp://127.0.0.1:{PORT}"}), 96, "H265", Writer::kAnnexB, "h265"},
        InteropCase{"VP8_ffmpeg", "ivf", With(kVideo, {"-c:v", "libvpx", "-b:v", "500k"}),
                    Ffmpeg({"-c", "copy", "-f", "rtp", "rtp://127.0.0.1:{PORT}"}), 96, "VP8", Writer::kIvfVp8, "ivf"},
        InteropCase{"VP9_ffmpeg", "ivf", With(kVideo, {"-c:v", "libvpx-vp9", "-b:v", "500k"}),
                    Ffmpeg({"-c", "copy", "-strict", "experimental", "-f", "rtp", "rtp://127.0.0.1:{PORT}"}), 96, "VP9",
                    Writer::kIvfVp9, "ivf"},
        InteropCase{"MP2T_ffmpeg", "ts", With(kVideo, {"-c:v", "libx264", "-f", "mpegts"}),
                    Ffmpeg({"-c", "copy", "-f", "rtp_mpegts", "rtp://127.0.0.1:{PORT}"}), 33, nullptr, Writer::kRaw,
                    "ts"},
        InteropCase{"AAC_mpeg4_generic_ffmpeg", "m4a", With(kAudio, {"-c:a", "aac"}),
                    Ffmpeg({"-c", "copy", "-f", "rtp", "rtp://127.0.0.1:{PORT}"}), 96, "mpeg4-generic", Writer::kCount,
                    ""},
        InteropCase{"AAC_LATM_ffmpeg", "m4a", With(kAudio, {"-c:a", "aac"}),
                    Ffmpeg({"-c", "copy", "-rtpflags", "latm", "-f", "rtp", "rtp://127.0.0.1:{PORT}"}), 96, "MP4A-LATM",
                    Writer::kCount, ""},
        InteropCase{"Opus_ffmpeg", "ogg", With(kAudio, {"-c:a", "libopus"}),
                    Ffmpeg({"-c", "copy", "-f", "rtp", "rtp://127.0.0.1:{PORT}"}), 96, "opus", Writer::kCount, ""}),
                    testsupport::PrintedName());

// ffmpeg's H.264 RTP, captured on loopback, through the demuxer with
// neighbouring datagrams swapped here and there: the rebuilt stream decodes
// to the source's frames.
TEST(RtpDemuxerInterop, FfmpegH264DecodesToTheSource) {
  if (!HaveProgram("ffmpeg")) GTEST_SKIP() << "ffmpeg is not installed; this case needs it";
  testsupport::TempDir dir;
  const std::string src = (fs::path(dir.path()) / "source.h264").string();
  std::vector<std::string> make = {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y"};
  const auto args = With(kVideo, {"-c:v", "libx264", "-g", "25", "-f", "h264"});
  make.insert(make.end(), args.begin(), args.end());
  make.push_back(src);
  {
    auto encoder = testsupport::ChildProcess::Spawn(make);
    const auto& r = encoder->Wait();
    ASSERT_EQ(r.exit_code, 0) << r.err;
  }
  Receiver receiver;
  ASSERT_GT(receiver.port(), 0);
  {
    auto sender = testsupport::ChildProcess::Spawn(
        Fill(Ffmpeg({"-c", "copy", "-f", "rtp", "rtp://127.0.0.1:{PORT}"}), src, receiver.port()));
    const auto& r = sender->Wait();
    ASSERT_EQ(r.exit_code, 0) << r.err;
  }
  std::vector<Bytes> packets = receiver.Finish();
  ASSERT_GT(packets.size(), 10u);
  for (size_t i = 5; i + 1 < packets.size(); i += 7) std::swap(packets[i], packets[i + 1]);

  Frames frames;
  rtp_demuxer_t* d = rtp_demuxer_create(200, 90000, 96, "H264", &Frames::Packet, &frames);
  ASSERT_NE(d, nullptr);
  for (const Bytes& p : packets) {
    const int r = rtp_demuxer_input(d, p.data(), static_cast<int>(p.size()));
    EXPECT_TRUE(r == 0 || r >= 192) << r;
  }
  rtp_demuxer_destroy(d);
  for (size_t i = 0; i < frames.flags.size(); i++) EXPECT_EQ(frames.flags[i], 0) << "frame " << i;

  const std::string out = (fs::path(dir.path()) / "rebuilt.h264").string();
  {
    const Bytes bytes = Output(frames, Writer::kAnnexB);
    std::ofstream f(out, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  const auto want = FrameMd5(src);
  ASSERT_GT(want.size(), 10u);
  EXPECT_TRUE(FrameMd5(out) == want) << "decoded frames differ";
}

}  // namespace rtp_unpack_interop_cases
