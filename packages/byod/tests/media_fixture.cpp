#include "media_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include <opus/opus.h>
extern "C" {
#include <x264.h>
}

namespace byod_media {
namespace {

constexpr int kRate = 48000;
constexpr int kChannels = 2;
constexpr int kFrame = 960;  // 20 ms

}  // namespace

std::vector<std::vector<uint8_t>> EncodeH264(int frames, int width, int height) {
  x264_param_t param;
  if (x264_param_default_preset(&param, "ultrafast", "zerolatency") < 0) throw std::runtime_error("x264 preset");
  param.i_width = width;
  param.i_height = height;
  param.i_csp = X264_CSP_I420;
  param.i_fps_num = 30;
  param.i_fps_den = 1;
  param.i_threads = 1;
  param.i_keyint_max = 30;
  param.b_repeat_headers = 1;
  param.b_annexb = 1;
  if (x264_param_apply_profile(&param, "baseline") < 0) throw std::runtime_error("x264 profile");
  x264_t* encoder = x264_encoder_open(&param);
  if (!encoder) throw std::runtime_error("x264_encoder_open");
  x264_picture_t in;
  x264_picture_t out;
  if (x264_picture_alloc(&in, X264_CSP_I420, width, height) < 0) throw std::runtime_error("x264 picture");
  std::vector<std::vector<uint8_t>> units;
  auto collect = [&](x264_nal_t* nals, int count, int size) {
    if (size <= 0) return;
    std::vector<uint8_t> unit;
    for (int i = 0; i < count; ++i) unit.insert(unit.end(), nals[i].p_payload, nals[i].p_payload + nals[i].i_payload);
    units.push_back(std::move(unit));
  };
  for (int f = 0; f < frames; ++f) {
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) in.img.plane[0][y * in.img.i_stride[0] + x] = static_cast<uint8_t>(x + y + 4 * f);
    for (int p = 1; p < 3; ++p)
      for (int y = 0; y < height / 2; ++y) std::memset(in.img.plane[p] + y * in.img.i_stride[p], 128, width / 2);
    in.i_pts = f;
    x264_nal_t* nals = nullptr;
    int count = 0;
    collect(nals, count, x264_encoder_encode(encoder, &nals, &count, &in, &out));
  }
  while (x264_encoder_delayed_frames(encoder) > 0) {
    x264_nal_t* nals = nullptr;
    int count = 0;
    const int size = x264_encoder_encode(encoder, &nals, &count, nullptr, &out);
    if (size <= 0) break;
    collect(nals, count, size);
  }
  x264_picture_clean(&in);
  x264_encoder_close(encoder);
  return units;
}

std::vector<std::vector<uint8_t>> EncodeOpusSine(int packets, double frequency) {
  int error = 0;
  OpusEncoder* encoder = opus_encoder_create(kRate, kChannels, OPUS_APPLICATION_AUDIO, &error);
  if (error != OPUS_OK) throw std::runtime_error("opus_encoder_create");
  std::vector<std::vector<uint8_t>> out;
  std::vector<int16_t> pcm(kFrame * kChannels);
  for (int p = 0; p < packets; ++p) {
    for (int i = 0; i < kFrame; ++i) {
      const double t = static_cast<double>(p * kFrame + i) / kRate;
      const auto v = static_cast<int16_t>(12000 * std::sin(2 * M_PI * frequency * t));
      pcm[2 * i] = v;
      pcm[2 * i + 1] = v;
    }
    std::vector<uint8_t> packet(4000);
    const int n = opus_encode(encoder, pcm.data(), kFrame, packet.data(), static_cast<opus_int32>(packet.size()));
    if (n < 0) throw std::runtime_error("opus_encode");
    packet.resize(static_cast<size_t>(n));
    out.push_back(std::move(packet));
  }
  opus_encoder_destroy(encoder);
  return out;
}

double OpusSineSnr(const std::vector<std::vector<uint8_t>>& packets, double frequency, int skip) {
  int error = 0;
  OpusDecoder* decoder = opus_decoder_create(kRate, kChannels, &error);
  if (error != OPUS_OK) throw std::runtime_error("opus_decoder_create");
  std::vector<double> left;
  std::vector<int16_t> pcm(kFrame * kChannels * 6);
  for (size_t p = 0; p < packets.size(); ++p) {
    const int n = opus_decode(decoder, packets[p].data(), static_cast<opus_int32>(packets[p].size()), pcm.data(),
                              kFrame * 6, 0);
    if (n < 0) {
      opus_decoder_destroy(decoder);
      return -100;
    }
    if (static_cast<int>(p) < skip) continue;
    for (int i = 0; i < n; ++i) left.push_back(pcm[2 * i]);
  }
  opus_decoder_destroy(decoder);
  if (left.empty()) return -100;
  // Least-squares fit of a sine and a cosine of the frequency; the rest is noise.
  double ss = 0, cc = 0, sc = 0, xs = 0, xc = 0;
  for (size_t i = 0; i < left.size(); ++i) {
    const double w = 2 * M_PI * frequency * static_cast<double>(i) / kRate;
    const double s = std::sin(w), c = std::cos(w);
    ss += s * s;
    cc += c * c;
    sc += s * c;
    xs += left[i] * s;
    xc += left[i] * c;
  }
  const double det = ss * cc - sc * sc;
  const double a = (xs * cc - xc * sc) / det;
  const double b = (xc * ss - xs * sc) / det;
  double signal = 0, noise = 0;
  for (size_t i = 0; i < left.size(); ++i) {
    const double w = 2 * M_PI * frequency * static_cast<double>(i) / kRate;
    const double fit = a * std::sin(w) + b * std::cos(w);
    signal += fit * fit;
    noise += (left[i] - fit) * (left[i] - fit);
  }
  return 10 * std::log10(signal / std::max(noise, 1e-9));
}

}  // namespace byod_media
