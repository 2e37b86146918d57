// H.264 test streams: TestPattern pictures encoded with libx264 through
// libavcodec (one packet per access unit), and the ffmpeg command's decoding
// of a stream to raw NV12 as the reference.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace h264fixture {

struct Options {
  int width = 640;
  int height = 480;
  int frames = 30;
  int firstFrame = 0;  // pattern frame of the first picture
  std::string profile = "baseline";
  int slices = 1;
};

struct Segment {
  int width = 0;
  int height = 0;
  std::vector<std::vector<uint8_t>> accessUnits;  // Annex-B, parameter sets in the first
  std::vector<uint8_t> Bytes() const;
};

Segment Encode(const Options& options);
// Tightly packed NV12 pictures (width × height luma, then width × height / 2
// chroma) as ffmpeg decodes the stream; empty on failure.
std::vector<std::vector<uint8_t>> FfmpegDecode(const std::vector<uint8_t>& stream, int width, int height);

}  // namespace h264fixture
