#include "platform/video/h264_format.h"

#include <cstdio>
#include <vector>

namespace platform {

namespace {

// Reads bits from an RBSP (emulation-prevention bytes removed); every read
// past the end fails and leaves the reader failed.
class BitReader {
 public:
  explicit BitReader(std::vector<uint8_t> rbsp) : data_(std::move(rbsp)) {}

  bool ok() const { return ok_; }

  uint32_t Bit() {
    if (!ok_ || pos_ >= data_.size() * 8) {
      ok_ = false;
      return 0;
    }
    const uint32_t bit = (data_[pos_ / 8] >> (7 - pos_ % 8)) & 1u;
    ++pos_;
    return bit;
  }
  uint32_t Bits(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 1) | Bit();
    return v;
  }
  uint32_t Ue() {
    int zeros = 0;
    while (ok_ && Bit() == 0) {
      if (++zeros > 31) {
        ok_ = false;
        return 0;
      }
    }
    if (!ok_) return 0;
    const uint64_t v = (uint64_t{1} << zeros) - 1 + Bits(zeros);
    if (v > 0xFFFFFFFEu) ok_ = false;
    return static_cast<uint32_t>(v);
  }
  int32_t Se() {
    const uint32_t k = Ue();
    return (k & 1u) ? static_cast<int32_t>((k + 1) / 2) : -static_cast<int32_t>(k / 2);
  }

 private:
  std::vector<uint8_t> data_;
  size_t pos_ = 0;
  bool ok_ = true;
};

std::vector<uint8_t> Unescape(const uint8_t* data, size_t size) {
  std::vector<uint8_t> out;
  out.reserve(size);
  int zeros = 0;
  for (size_t i = 0; i < size; ++i) {
    if (zeros >= 2 && data[i] == 3) {
      zeros = 0;
      continue;
    }
    zeros = data[i] == 0 ? zeros + 1 : 0;
    out.push_back(data[i]);
  }
  return out;
}

bool SkipScalingList(BitReader& r, int size) {
  int last = 8;
  int next = 8;
  for (int j = 0; j < size && r.ok(); ++j) {
    if (next != 0) {
      const int32_t delta = r.Se();
      if (delta < -128 || delta > 127) return false;
      next = (last + delta + 256) % 256;
    }
    last = next == 0 ? last : next;
  }
  return r.ok();
}

bool IsHighProfile(int profile) {
  switch (profile) {
    case 100: case 110: case 122: case 244: case 44: case 83: case 86:
    case 118: case 128: case 138: case 139: case 134: case 135:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool ReadH264Sps(const uint8_t* data, size_t size, H264SpsInfo* out) {
  if (data == nullptr || size < 4 || (data[0] & 0x1F) != 7 || (data[0] & 0x80) != 0) return false;
  BitReader r(Unescape(data + 1, size - 1));
  H264SpsInfo info;
  info.profile_idc = static_cast<int>(r.Bits(8));
  r.Bits(8);  // constraint flags
  info.level_idc = static_cast<int>(r.Bits(8));
  const uint32_t sps_id = r.Ue();
  if (!r.ok() || sps_id > 31) return false;
  info.sps_id = static_cast<int>(sps_id);
  bool separate_planes = false;
  if (IsHighProfile(info.profile_idc)) {
    const uint32_t chroma = r.Ue();
    if (!r.ok() || chroma > 3) return false;
    info.chroma_format_idc = static_cast<int>(chroma);
    if (chroma == 3) separate_planes = r.Bit() != 0;
    if (r.Ue() > 6 || r.Ue() > 6) return false;  // bit depths
    r.Bit();                                     // transform bypass
    if (r.Bit()) {                               // scaling matrices
      const int lists = chroma == 3 ? 12 : 8;
      for (int i = 0; i < lists; ++i) {
        if (r.Bit() && !SkipScalingList(r, i < 6 ? 16 : 64)) return false;
      }
    }
  }
  if (r.Ue() > 12) return false;  // log2_max_frame_num - 4
  const uint32_t poc_type = r.Ue();
  if (!r.ok() || poc_type > 2) return false;
  if (poc_type == 0) {
    if (r.Ue() > 12) return false;
  } else if (poc_type == 1) {
    r.Bit();
    r.Se();
    r.Se();
    const uint32_t cycle = r.Ue();
    if (!r.ok() || cycle > 255) return false;
    for (uint32_t i = 0; i < cycle && r.ok(); ++i) r.Se();
  }
  if (r.Ue() > 16) return false;  // max reference frames
  r.Bit();                         // gaps allowed
  const uint64_t width_mbs = uint64_t{r.Ue()} + 1;
  const uint64_t height_units = uint64_t{r.Ue()} + 1;
  const uint32_t frame_mbs_only = r.Bit();
  if (!frame_mbs_only) r.Bit();  // adaptive frame/field
  r.Bit();                       // direct 8x8 inference
  uint64_t crop[4] = {0, 0, 0, 0};
  if (r.Bit()) {
    for (auto& c : crop) c = r.Ue();
  }
  if (!r.ok()) return false;
  const uint64_t max_units = kH264MaxSide / 16 + 1;
  if (width_mbs > max_units || height_units > max_units) return false;
  const uint64_t width = width_mbs * 16;
  const uint64_t height = height_units * 16 * (2 - frame_mbs_only);
  uint64_t crop_x = 1;
  uint64_t crop_y = 2 - frame_mbs_only;
  if (!separate_planes && info.chroma_format_idc != 0) {
    crop_x = info.chroma_format_idc == 3 ? 1 : 2;
    crop_y = (info.chroma_format_idc == 1 ? 2 : 1) * (2 - frame_mbs_only);
  }
  const uint64_t cut_x = (crop[0] + crop[1]) * crop_x;
  const uint64_t cut_y = (crop[2] + crop[3]) * crop_y;
  if (cut_x >= width || cut_y >= height) return false;
  const uint64_t w = width - cut_x;
  const uint64_t h = height - cut_y;
  if (w > static_cast<uint64_t>(kH264MaxSide) || h > static_cast<uint64_t>(kH264MaxSide)) return false;
  info.width = static_cast<int32_t>(w);
  info.height = static_cast<int32_t>(h);
  if (out != nullptr) *out = info;
  return true;
}

bool CheckH264Pps(const uint8_t* data, size_t size) {
  if (data == nullptr || size < 2 || (data[0] & 0x1F) != 8 || (data[0] & 0x80) != 0) return false;
  BitReader r(Unescape(data + 1, size - 1));
  const uint32_t pps_id = r.Ue();
  const uint32_t sps_id = r.Ue();
  return r.ok() && pps_id <= 255 && sps_id <= 31;
}

int32_t VideoFormatDescriptionCreateFromH264ParameterSets(size_t count, const uint8_t* const* sets,
                                                          const size_t* sizes, int nal_unit_header_length,
                                                          VideoFormatDescriptionRef* out) {
  if (out != nullptr) out->reset();
  if (out == nullptr || count != 2 || sets == nullptr || sizes == nullptr) return kFormatDescriptionInvalidParameter;
  if (nal_unit_header_length != 1 && nal_unit_header_length != 2 && nal_unit_header_length != 4) {
    return kFormatDescriptionInvalidParameter;
  }
  H264SpsInfo sps;
  if (!ReadH264Sps(sets[0], sizes[0], &sps) || !CheckH264Pps(sets[1], sizes[1])) {
    return kFormatDescriptionInvalidParameter;
  }
  auto format = std::make_shared<VideoFormatDescription>();
  format->media_subtype = kMediaSubTypeH264;
  format->parameter_sets.emplace_back(sets[0], sets[0] + sizes[0]);
  format->parameter_sets.emplace_back(sets[1], sets[1] + sizes[1]);
  format->nal_unit_header_length = nal_unit_header_length;
  format->width = sps.width;
  format->height = sps.height;
  *out = std::move(format);
  return kSampleBufferSuccess;
}

VideoDimensions VideoFormatDescriptionGetDimensions(const VideoFormatDescription* format) {
  if (format == nullptr) return {};
  return VideoDimensions{format->width, format->height};
}

int32_t VideoFormatDescriptionCreateForImageBuffer(const PixelBuffer* image, VideoFormatDescriptionRef* out) {
  if (out == nullptr) return kFormatDescriptionInvalidParameter;
  out->reset();
  if (image == nullptr) return kFormatDescriptionInvalidParameter;
  auto format = std::make_shared<VideoFormatDescription>();
  format->media_subtype = image->PixelFormat();
  format->nal_unit_header_length = 0;
  format->width = static_cast<int32_t>(image->Width());
  format->height = static_cast<int32_t>(image->Height());
  *out = std::move(format);
  return kSampleBufferSuccess;
}

std::string VideoFormatDescriptionText(const VideoFormatDescription& format) {
  char code[5] = {static_cast<char>(format.media_subtype >> 24), static_cast<char>(format.media_subtype >> 16),
                  static_cast<char>(format.media_subtype >> 8), static_cast<char>(format.media_subtype), 0};
  for (int i = 0; i < 4; ++i) {
    if (code[i] < 0x20 || code[i] > 0x7E) code[i] = '?';
  }
  std::string text = "<VideoFormatDescription codecType: '";
  text += code;
  text += "' dimensions: " + std::to_string(format.width) + " x " + std::to_string(format.height);
  if (!format.parameter_sets.empty()) {
    text += " parameterSets: [";
    for (size_t i = 0; i < format.parameter_sets.size(); ++i) {
      if (i != 0) text += ", ";
      text += std::to_string(format.parameter_sets[i].size()) + " bytes";
    }
    text += "] nalUnitHeaderLength: " + std::to_string(format.nal_unit_header_length);
  }
  text += ">";
  return text;
}

}  // namespace platform
