// The FLV builder and reader against ffmpeg: files we build must probe and
// decode cleanly, and tags that ffmpeg muxes must read back to the input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/deps/log/nub_log.h"
#include "base/deps/rtmp/rtmp_flv_helper.h"
#include "testsupport/child_process.h"
#include "testsupport/temp_dir.h"

namespace {

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return false;
  std::stringstream dirs(path);
  std::string dir;
  while (std::getline(dirs, dir, ':'))
    if (!dir.empty() && ::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
  return false;
}

testsupport::ChildResult RunMediaTool(const std::vector<std::string>& argv) {
  return testsupport::ChildProcess::Spawn(argv)->Wait();
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint64_t Fnv(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

std::vector<uint64_t> Hashes(const std::vector<std::string>& items) {
  std::vector<uint64_t> out;
  for (const auto& i : items) out.push_back(Fnv(i));
  return out;
}

// Whole ADTS frames, by the 13-bit frame length of each header.
std::vector<std::string> SplitAdts(const std::string& data) {
  std::vector<std::string> frames;
  size_t pos = 0;
  while (data.size() - pos >= 7) {
    const auto b = [&](size_t i) { return static_cast<size_t>(static_cast<uint8_t>(data[pos + i])); };
    const size_t len = ((b(3) & 3) << 11) | (b(4) << 3) | (b(5) >> 5);
    if (len < 7 || len > data.size() - pos) break;
    frames.push_back(data.substr(pos, len));
    pos += len;
  }
  return frames;
}

struct FileTag {
  int type;
  unsigned timestamp;
  std::string body;
};

std::vector<FileTag> ParseFlv(const std::string& file) {
  std::vector<FileTag> tags;
  if (file.size() < 13 || file.compare(0, 3, "FLV") != 0) return tags;
  size_t pos = 13;
  while (file.size() - pos >= 11) {
    const auto b = [&](size_t i) { return static_cast<unsigned>(static_cast<uint8_t>(file[pos + i])); };
    const size_t size = (b(1) << 16) | (b(2) << 8) | b(3);
    const unsigned ts = (b(4) << 16) | (b(5) << 8) | b(6) | (b(7) << 24);
    if (file.size() - pos - 11 < size) break;
    tags.push_back({static_cast<int>(b(0)), ts, file.substr(pos + 11, size)});
    pos += 11 + size + 4;
  }
  return tags;
}

class FlvInterop : public ::testing::Test {
 protected:
  void SetUp() override {
    nub::Log::setLevel(nub::LOG_FATAL + 1);
    if (!OnPath("ffmpeg") || !OnPath("ffprobe")) GTEST_SKIP() << "ffmpeg or ffprobe not found on PATH";
    ASSERT_FALSE(dir.path().empty());
    video = dir.path() + "/in.h264";
    audio = dir.path() + "/in.aac";
    const auto v = RunMediaTool({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                            "testsrc=size=320x240:rate=25", "-t", "10", "-pix_fmt", "yuv420p", "-c:v", "libx264",
                            "-threads", "1", "-bf", "0", "-g", "50", "-f", "h264", video});
    ASSERT_TRUE(v.Ok()) << v.err;
    const auto a = RunMediaTool({"ffmpeg", "-nostdin", "-v", "error", "-y", "-f", "lavfi", "-i",
                            "sine=frequency=440:sample_rate=44100", "-t", "10", "-ac", "2", "-c:a", "aac", "-f",
                            "adts", audio});
    ASSERT_TRUE(a.Ok()) << a.err;
  }

  testsupport::TempDir dir{"flvinterop"};
  std::string video;
  std::string audio;
};

TEST_F(FlvInterop, BuiltFileProbesAndDecodes) {
  rtmp::FlvHelper builder;
  std::vector<std::string> units;
  ASSERT_TRUE(builder.getNalus(ReadAll(video), units));

  std::vector<FileTag> head;  // the two sequence headers
  std::vector<FileTag> media;
  int frame = 0;
  for (const auto& unit : units) {
    const int type = builder.getNaluType(unit);
    const unsigned ts = static_cast<unsigned>(frame * 40);
    std::string body;
    int ret = 0;
    if (type == 7) {
      ret = builder.writeH264Sps(unit, ts, body);
    } else if (type == 8) {
      ret = builder.writeH264Pps(unit, ts, body);
    } else if (type == 6) {
      // Every unit is a tag of its own; a tag holding only SEI would reach
      // the decoder as a packet without a picture.
      continue;
    } else {
      ASSERT_EQ(0, builder.writeH264(unit, static_cast<unsigned char>(type), ts, body)) << "unit type " << type;
      media.push_back({9, ts, body});
      if (type == 1 || type == 5) ++frame;
      continue;
    }
    ASSERT_GE(ret, 0);
    if (ret == 0) head.push_back({9, ts, body});
  }
  ASSERT_EQ(250, frame);
  ASSERT_EQ(1u, head.size());

  ms::RtmpCodecInfo info;
  info.codec = 20;
  info.sampleRate = 44100;
  info.channels = 2;
  info.sampleBits = 16;
  info.aacObjectType = 2;
  const auto adts = SplitAdts(ReadAll(audio));
  ASSERT_GT(adts.size(), 400u);
  for (size_t k = 0; k < adts.size(); ++k) {
    std::vector<std::string> bodies;
    ASSERT_EQ(0, builder.getAudioFrames(adts[k], info, bodies));
    ASSERT_EQ(k == 0 ? 2u : 1u, bodies.size());
    if (k == 0) head.push_back({8, 0, bodies[0]});
    EXPECT_EQ(adts[k].size() - 7 + 2, bodies.back().size()) << "the ADTS header is dropped";
    media.push_back({8, static_cast<unsigned>(k * 1024 * 1000 / 44100), bodies.back()});
  }
  std::stable_sort(media.begin(), media.end(),
                   [](const FileTag& a, const FileTag& b) { return a.timestamp < b.timestamp; });

  std::string file;
  head.insert(head.end(), media.begin(), media.end());
  for (const auto& tag : head) {
    std::vector<std::string> out;
    ASSERT_EQ(0, tag.type == 9 ? builder.readVideoTag(tag.body, tag.timestamp, out)
                               : builder.readAudioTag(tag.body, tag.timestamp, out));
    for (const auto& piece : out) file += piece;
  }
  const std::string path = dir.path() + "/built.flv";
  std::ofstream(path, std::ios::binary) << file;

  const auto probe = RunMediaTool({"ffprobe", "-v", "error", "-show_entries",
                              "stream=codec_type,codec_name,width,height,sample_rate,channels", "-of",
                              "default=nw=1", path});
  ASSERT_TRUE(probe.Ok()) << probe.err;
  EXPECT_EQ("", probe.err);
  for (const char* line : {"codec_name=h264\n", "width=320\n", "height=240\n", "codec_name=aac\n",
                           "sample_rate=44100\n", "channels=2\n"})
    EXPECT_NE(std::string::npos, probe.out.find(line)) << line << " in\n" << probe.out;

  const auto decode = RunMediaTool({"ffmpeg", "-nostdin", "-v", "error", "-i", path, "-f", "null", "-progress",
                               "pipe:1", "-"});
  ASSERT_TRUE(decode.Ok()) << decode.err;
  EXPECT_EQ("", decode.err) << "no error line while decoding";
  const size_t last = decode.out.rfind("frame=");
  ASSERT_NE(std::string::npos, last);
  EXPECT_EQ(250, std::atoi(decode.out.c_str() + last + 6));
}

TEST_F(FlvInterop, ReaderReturnsWhatFfmpegMuxed) {
  const std::string muxed = dir.path() + "/muxed.flv";
  const auto mux = RunMediaTool({"ffmpeg", "-nostdin", "-v", "error", "-y", "-fflags", "+genpts", "-framerate", "25",
                            "-i", video, "-i", audio, "-c", "copy", "-f", "flv", muxed});
  ASSERT_TRUE(mux.Ok()) << mux.err;
  const auto tags = ParseFlv(ReadAll(muxed));
  ASSERT_GT(tags.size(), 600u);

  rtmp::FlvHelper reader;
  std::vector<std::string> videoOut;
  std::vector<std::string> audioOut;
  ms::RtmpCodecInfo videoInfo;
  ms::RtmpCodecInfo audioInfo;
  for (const auto& tag : tags) {
    std::vector<std::string> frames;
    if (tag.type == 9) {
      const int ret = reader.readVideoFrame(tag.body, videoInfo, frames);
      // Only the end-of-sequence tag (5 bytes) is too short to read.
      EXPECT_EQ(tag.body.size() < 6 ? -1 : 0, ret);
      for (const auto& f : frames) {
        ASSERT_EQ(std::string("\0\0\0\1", 4), f.substr(0, 4));
        videoOut.push_back(f.substr(4));
      }
    } else if (tag.type == 8) {
      const int ret = reader.readAudioFrame(tag.body, audioInfo, frames);
      // ffmpeg leads with an empty AAC sequence header.
      EXPECT_EQ(tag.body.size() == 2 ? -1 : 0, ret);
      audioOut.insert(audioOut.end(), frames.begin(), frames.end());
    }
  }

  rtmp::FlvHelper splitter;
  std::vector<std::string> units;
  ASSERT_TRUE(splitter.getNalus(ReadAll(video), units));
  // The sequence header's sets come first; the sets repeated before each
  // IDR slice are kept by the reader, not output.
  std::vector<std::string> expected;
  for (int wanted : {7, 8})
    for (const auto& u : units)
      if ((u[0] & 31) == wanted) {
        expected.push_back(u);
        break;
      }
  for (const auto& u : units)
    if ((u[0] & 31) != 7 && (u[0] & 31) != 8) expected.push_back(u);
  ASSERT_EQ(2u + 250u + 1u, expected.size()) << "two sets, 250 pictures and one SEI";
  EXPECT_EQ(expected.size(), videoOut.size());
  EXPECT_EQ(Hashes(expected), Hashes(videoOut));
  EXPECT_EQ(Fnv(std::string("\0\0\0\1", 4) + expected[0]), Fnv(reader.sps));
  const auto adts = SplitAdts(ReadAll(audio));
  EXPECT_EQ(adts.size(), audioOut.size());
  EXPECT_EQ(Hashes(adts), Hashes(audioOut));

  EXPECT_EQ(7, videoInfo.codec);
  EXPECT_EQ(90000u, videoInfo.sampleRate);
  EXPECT_EQ(10, audioInfo.codec);
  EXPECT_EQ(44100u, audioInfo.sampleRate);
  EXPECT_EQ(2, audioInfo.channels);
  EXPECT_EQ(16, audioInfo.sampleBits);
  EXPECT_EQ(2, audioInfo.aacObjectType);
}

}  // namespace
