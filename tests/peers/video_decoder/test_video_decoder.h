// Decodes H.264 or HEVC elementary streams (Annex B) with FFmpeg: bytes in,
// in pieces of any size, pictures out as planar Y, U and V.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace testpeer {

struct DecodedPicture {
  int width = 0;
  int height = 0;
  int chroma_width = 0;
  int chroma_height = 0;
  // Tightly packed planes: width x height, then chroma_width x chroma_height twice.
  std::vector<uint8_t> y;
  std::vector<uint8_t> u;
  std::vector<uint8_t> v;
  bool key_frame = false;

  double MeanY() const;
  double MeanU() const;
  double MeanV() const;
};

class TestVideoDecoder {
 public:
  // codec: "h264" or "hevc"; null when FFmpeg has no such decoder.
  static std::unique_ptr<TestVideoDecoder> Create(const std::string& codec);
  ~TestVideoDecoder();

  // Appends the pictures that these bytes complete; false on a decoder error.
  bool Decode(const uint8_t* data, size_t size, std::vector<DecodedPicture>* pictures);
  // Drains what the parser and the decoder still hold.
  bool Flush(std::vector<DecodedPicture>* pictures);
  // Decodes one whole access unit (a live stream's frame) straight, without
  // the parser, so its picture comes out with it rather than once the next
  // unit's start is seen. Adds to `count` the pictures it completes; with
  // `newest`, copies out the last of them (only that one is copied). False
  // on a decoder error. Not to be mixed with Decode on one decoder.
  bool DecodeUnit(const uint8_t* data, size_t size, size_t* count, DecodedPicture* newest = nullptr);

 private:
  TestVideoDecoder();
  bool Send(const uint8_t* data, size_t size, std::vector<DecodedPicture>* pictures);
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace testpeer
