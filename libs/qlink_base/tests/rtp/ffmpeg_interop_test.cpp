// Frames that ffmpeg encoded from its test sources are packed here and sent
// over loopback UDP to an ffmpeg that reads them through a hand-written SDP
// and must decode every frame without an error line.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "base/deps/rtp/media_server/rtp_payload.h"
#include "rtp_capture.h"
#include "testsupport/child_process.h"
#include "testsupport/ports.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"

namespace rtp_interop_cases {

using Bytes = std::vector<uint8_t>;
namespace fs = std::filesystem;

bool HaveFfmpeg() {
  const char* path = std::getenv("PATH");
  std::istringstream dirs(path ? path : "");
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && ::access((fs::path(dir) / "ffmpeg").c_str(), X_OK) == 0) return true;
  return false;
}

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One file per encoded packet, in name order.
std::vector<Bytes> FilesPerFrame(const fs::path& dir, const std::string& ext) {
  std::vector<fs::path> names;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == ext) names.push_back(entry.path());
  std::sort(names.begin(), names.end());
  std::vector<Bytes> frames;
  for (const auto& name : names) frames.push_back(ReadFile(name));
  return frames;
}

// Raw AAC frames from an ADTS stream.
std::vector<Bytes> AdtsFrames(const Bytes& s) {
  std::vector<Bytes> frames;
  for (size_t at = 0; at + 7 <= s.size();) {
    if (s[at] != 0xFF || (s[at + 1] & 0xF0) != 0xF0) break;
    const size_t header = (s[at + 1] & 1) ? 7 : 9;
    const size_t length = ((s[at + 3] & 3u) << 11) | (s[at + 4] << 3) | (s[at + 5] >> 5);
    if (length < header || at + length > s.size()) break;
    frames.emplace_back(s.begin() + at + header, s.begin() + at + length);
    at += length;
  }
  return frames;
}

// Packets of an Ogg stream, without the two Opus header packets.
std::vector<Bytes> OggPackets(const Bytes& s) {
  std::vector<Bytes> packets;
  Bytes current;
  for (size_t at = 0; at + 27 <= s.size();) {
    if (s[at] != 'O' || s[at + 1] != 'g' || s[at + 2] != 'g' || s[at + 3] != 'S') break;
    const size_t segments = s[at + 26];
    size_t data = at + 27 + segments;
    for (size_t i = 0; i < segments && data <= s.size(); i++) {
      const size_t lace = s[at + 27 + i];
      if (data + lace > s.size()) break;
      current.insert(current.end(), s.begin() + data, s.begin() + data + lace);
      data += lace;
      if (lace < 255) packets.push_back(std::move(current)), current.clear();
    }
    at = data;
  }
  if (packets.size() >= 2) packets.erase(packets.begin(), packets.begin() + 2);
  return packets;
}

std::vector<Bytes> Chunks(const Bytes& s, size_t size) {
  std::vector<Bytes> out;
  for (size_t at = 0; at < s.size(); at += size) out.emplace_back(s.begin() + at, s.begin() + std::min(s.size(), at + size));
  return out;
}

// StreamMuxConfig of LATM (cpresent=0) for AAC-LC, 48 kHz, one channel.
std::string LatmConfig() {
  std::vector<int> bits;
  auto put = [&bits](unsigned v, int n) {
    for (int i = n - 1; i >= 0; i--) bits.push_back((v >> i) & 1);
  };
  put(0, 1);     // audioMuxVersion
  put(1, 1);     // allStreamsSameTimeFraming
  put(0, 6);     // numSubFrames
  put(0, 4);     // numProgram
  put(0, 3);     // numLayer
  put(2, 5);     // AAC LC
  put(3, 4);     // 48000 Hz
  put(1, 4);     // one channel
  put(0, 3);     // GASpecificConfig
  put(0, 3);     // frameLengthType
  put(0xFF, 8);  // latmBufferFullness
  put(0, 1);     // otherDataPresent
  put(0, 1);     // crcCheckPresent
  while (bits.size() % 8) bits.push_back(0);
  std::string hex;
  for (size_t i = 0; i < bits.size(); i += 8) {
    int byte = 0;
    for (int b = 0; b < 8; b++) byte = (byte << 1) | bits[i + b];
    char two[3];
    snprintf(two, sizeof(two), "%02X", byte);
    hex += two;
  }
  return hex;
}

struct InteropCase {
  const char* what;
  int payload;
  const char* encoding;          // null: chosen by payload type
  std::vector<std::string> make;  // ffmpeg arguments after the input, "OUT" for the output path
  std::string out_name;
  enum Framing { kFilePerFrame, kAdts, kOgg, kChunks160, kTsChunks } framing;
  uint32_t ticks_per_frame;
  std::string media;  // "video" or "audio"
  std::vector<std::string> sdp;  // attribute lines, "PT" for the payload type
  int expected_frames;  // 0: as many as were sent
};

void PrintTo(const InteropCase& c, std::ostream* os) { *os << c.what; }

const std::vector<std::string> kVideoSource = {"-f", "lavfi", "-i", "testsrc=size=320x240:rate=25", "-frames:v", "30"};
const std::vector<std::string> kSine48k = {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000", "-t", "1",
                                           "-ac", "1"};
const std::vector<std::string> kSine8k = {"-f", "lavfi", "-i", "sine=frequency=440:sample_rate=8000", "-t", "1"};

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::vector<InteropCase> Cases() {
  const auto video = [](const std::vector<std::string>& codec, const std::string& ext) {
    return Concat(Concat(kVideoSource, codec), {"-f", "image2", "OUT/f_%03d" + ext});
  };
  return {
      {"H264", 96, "H264", video({"-c:v", "libx264", "-bf", "0", "-pix_fmt", "yuv420p"}, ".h264"), "", InteropCase::kFilePerFrame,
       3600, "video", {"a=rtpmap:PT H264/90000", "a=fmtp:PT packetization-mode=1"}, 30},
      {"H265", 96, "H265",
       video({"-c:v", "libx265", "-bf", "0", "-pix_fmt", "yuv420p", "-x265-params", "log-level=error"}, ".hevc"), "",
       InteropCase::kFilePerFrame, 3600, "video", {"a=rtpmap:PT H265/90000"}, 30},
      {"VP8", 96, "VP8", video({"-c:v", "libvpx", "-b:v", "1M"}, ".vp8"), "", InteropCase::kFilePerFrame, 3600, "video",
       {"a=rtpmap:PT VP8/90000"}, 30},
      {"VP9", 98, "VP9", video({"-c:v", "libvpx-vp9", "-b:v", "1M", "-row-mt", "0"}, ".vp9"), "",
       InteropCase::kFilePerFrame, 3600, "video", {"a=rtpmap:PT VP9/90000"}, 30},
      {"MP4V-ES", 96, "MP4V-ES", video({"-c:v", "mpeg4", "-bf", "0", "-q:v", "2"}, ".m4v"), "",
       InteropCase::kFilePerFrame, 3600, "video", {"a=rtpmap:PT MP4V-ES/90000", "a=fmtp:PT profile-level-id=1"}, 30},
      {"MP4A-LATM", 96, "MP4A-LATM", Concat(kSine48k, {"-c:a", "aac", "-b:a", "64k", "-f", "adts", "OUT/a.aac"}), "a.aac",
       InteropCase::kAdts, 1024, "audio",
       {"a=rtpmap:PT MP4A-LATM/48000/1", "a=fmtp:PT profile-level-id=15;object=2;cpresent=0;config=" + LatmConfig()}, 0},
      {"mpeg4-generic", 97, "mpeg4-generic",
       Concat(kSine48k, {"-c:a", "aac", "-b:a", "64k", "-f", "adts", "OUT/a.aac"}), "a.aac", InteropCase::kAdts, 1024,
       "audio",
       {"a=rtpmap:PT mpeg4-generic/48000/1",
        "a=fmtp:PT streamtype=5;profile-level-id=1;mode=AAC-hbr;sizelength=13;indexlength=3;indexdeltalength=3;config=1188"},
       0},
      {"MP2T", 33, nullptr, Concat(kVideoSource, {"-c:v", "mpeg2video", "-f", "mpegts", "OUT/v.ts"}), "v.ts",
       // The transport-stream reader keeps the last picture until its input ends.
       InteropCase::kTsChunks, 3600, "video", {"a=rtpmap:PT MP2T/90000"}, 29},
      {"PCMU", 0, nullptr, Concat(kSine8k, {"-c:a", "pcm_mulaw", "-f", "mulaw", "OUT/a.ul"}), "a.ul",
       InteropCase::kChunks160, 160, "audio", {}, 50},
      {"PCMA", 8, nullptr, Concat(kSine8k, {"-c:a", "pcm_alaw", "-f", "alaw", "OUT/a.al"}), "a.al",
       InteropCase::kChunks160, 160, "audio", {}, 50},
      {"opus", 111, "opus", Concat(kSine48k, {"-c:a", "libopus", "-b:a", "32k", "-f", "ogg", "OUT/a.opus"}), "a.opus",
       InteropCase::kOgg, 960, "audio", {"a=rtpmap:PT opus/48000/2"}, 0},
  };
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
  return s;
}

// Sends each packet the packer delivers to the receiver.
struct UdpSender {
  int fd = -1;
  sockaddr_in to{};
  int sent = 0;
  int failed = 0;
  explicit UdpSender(uint16_t port) {
    fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(port);
  }
  ~UdpSender() {
    if (fd >= 0) ::close(fd);
  }
  static void* Alloc(void*, int bytes) { return std::malloc(bytes); }
  static void Free(void*, void* packet) { std::free(packet); }
  static int Packet(void* param, const void* packet, int bytes, uint32_t, int) {
    UdpSender* s = static_cast<UdpSender*>(param);
    const ssize_t n = ::sendto(s->fd, packet, bytes, 0, reinterpret_cast<const sockaddr*>(&s->to), sizeof(s->to));
    (n == bytes ? s->sent : s->failed)++;
    return 0;
  }
};

class RtpFfmpegInterop : public ::testing::TestWithParam<InteropCase> {};

TEST_P(RtpFfmpegInterop, FfmpegDecodesEveryFrame) {
  if (!HaveFfmpeg()) GTEST_SKIP() << "ffmpeg is not installed; the interop cases need it";
  const InteropCase& c = GetParam();
  testsupport::TempDir dir("rtp-interop");
  ASSERT_FALSE(dir.path().empty());

  // The frames, encoded by ffmpeg from its own test sources.
  std::vector<std::string> make = {"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error", "-y"};
  for (const std::string& arg : c.make) make.push_back(Replace(arg, "OUT", dir.path()));
  {
    auto encoder = testsupport::ChildProcess::Spawn(make);
    const auto& result = encoder->Wait();
    ASSERT_TRUE(result.Ok()) << result.err;
  }
  std::vector<Bytes> frames;
  const fs::path out = fs::path(dir.path()) / c.out_name;
  switch (c.framing) {
    case InteropCase::kFilePerFrame:
      frames = FilesPerFrame(dir.path(), fs::path(c.make.back()).extension().string());
      break;
    case InteropCase::kAdts:
      frames = AdtsFrames(ReadFile(out));
      break;
    case InteropCase::kOgg:
      frames = OggPackets(ReadFile(out));
      break;
    case InteropCase::kChunks160:
      frames = Chunks(ReadFile(out), 160);
      break;
    case InteropCase::kTsChunks:
      frames = Chunks(ReadFile(out), 188 * 7);
      break;
  }
  ASSERT_GE(frames.size(), 5u) << c.what;

  // The receiver: ffmpeg reading a hand-written SDP, decoding every frame.
  // ffmpeg takes the port for RTP and the next one for RTCP.
  const uint16_t port = testsupport::FreeUdpPortPair();
  std::ostringstream sdp;
  sdp << "v=0\r\no=- 0 0 IN IP4 127.0.0.1\r\ns=interop\r\nc=IN IP4 127.0.0.1\r\nt=0 0\r\n"
      << "m=" << c.media << " " << port << " RTP/AVP " << c.payload << "\r\n";
  for (const std::string& line : c.sdp) sdp << Replace(line, "PT", std::to_string(c.payload)) << "\r\n";
  const std::string sdp_path = (fs::path(dir.path()) / "test.sdp").string();
  std::ofstream(sdp_path) << sdp.str();

  // It stops after the expected count, or when its input has been quiet
  // for a while (then fewer frames came through). One decoding thread
  // hands each frame out as soon as it is decoded.
  const int expected = c.expected_frames ? c.expected_frames : static_cast<int>(frames.size());
  auto receiver = testsupport::ChildProcess::Spawn({"ffmpeg", "-hide_banner", "-nostdin", "-loglevel", "error",
                                                    "-protocol_whitelist", "file,udp,rtp", "-listen_timeout", "2",
                                                    "-threads", "1", "-i", sdp_path, "-frames", std::to_string(expected), "-f",
                                                    "framecrc", "-"});
  ASSERT_TRUE(testsupport::WaitFor([&] { return testsupport::UdpPortBound(port); }, std::chrono::seconds(30)))
      << receiver->Stop().err;

  UdpSender sender(port);
  ASSERT_GE(sender.fd, 0);
  rtp_payload_t handler{UdpSender::Alloc, UdpSender::Free, UdpSender::Packet};
  rtp_payload_coder_t* coder = rtp_payload_encode_create(c.payload, c.encoding, 4000, 0x5EED1234, &handler, &sender);
  ASSERT_NE(coder, nullptr);
  uint32_t timestamp = 90000;
  for (const Bytes& frame : frames) {
    EXPECT_EQ(rtp_payload_encode_input(coder, frame.data(), static_cast<int>(frame.size()), timestamp), 0);
    timestamp += c.ticks_per_frame;
    // Keeps the receiver's socket buffer from overflowing on a busy machine.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  rtp_payload_encode_destroy(coder);
  EXPECT_EQ(sender.failed, 0);
  EXPECT_GE(sender.sent, static_cast<int>(frames.size()));

  const auto& result = receiver->Wait();
  int decoded = 0;
  std::istringstream lines(result.out);
  for (std::string line; std::getline(lines, line);)
    if (!line.empty() && line[0] != '#') ++decoded;
  EXPECT_EQ(decoded, expected) << c.what << "\n" << result.err;

  // The input's time-out ends the run and is no error; neither is its repeat.
  std::istringstream errors(result.err);
  bool after_timeout = false;
  for (std::string line; std::getline(errors, line);) {
    if (line.empty()) continue;
    if (line.find("Connection timed out") != std::string::npos ||
        (after_timeout && line.find("Last message repeated") != std::string::npos)) {
      after_timeout = true;
      continue;
    }
    after_timeout = false;
    ADD_FAILURE() << c.what << ": " << line;
  }
}

INSTANTIATE_TEST_SUITE_P(Codecs, RtpFfmpegInterop, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<InteropCase>& info) {
                           std::string name = info.param.what;
                           for (char& ch : name)
                             if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace rtp_interop_cases
