#include "audio_fixture.h"

#include <opus/opus.h>

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <cmath>
#include <stdexcept>

namespace audiofixture {

std::vector<int16_t> Sine(int rate, int channels, int samplesPerChannel, double amplitude, double leftHz,
                          double rightHz) {
  std::vector<int16_t> out(static_cast<size_t>(samplesPerChannel) * channels);
  for (int i = 0; i < samplesPerChannel; ++i) {
    for (int c = 0; c < channels; ++c) {
      const double hz = c == 0 ? leftHz : rightHz;
      out[static_cast<size_t>(i) * channels + c] =
          static_cast<int16_t>(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * hz * i / rate)));
    }
  }
  return out;
}

std::vector<std::vector<uint8_t>> EncodeOpus(int rate, int channels, int frameSamples, int packets, int bitrate) {
  int error = 0;
  OpusEncoder* enc = opus_encoder_create(rate, channels, OPUS_APPLICATION_AUDIO, &error);
  if (error != 0) throw std::runtime_error("opus_encoder_create");
  if (bitrate > 0 && opus_encoder_ctl(enc, OPUS_SET_BITRATE(bitrate)) != OPUS_OK) {
    opus_encoder_destroy(enc);
    throw std::runtime_error("OPUS_SET_BITRATE");
  }
  const auto pcm = Sine(rate, channels, frameSamples * packets, 0.5, 440.0, 880.0);
  std::vector<std::vector<uint8_t>> out;
  for (int p = 0; p < packets; ++p) {
    std::vector<uint8_t> packet(4000);
    const int n = opus_encode(enc, pcm.data() + static_cast<size_t>(p) * frameSamples * channels, frameSamples,
                              packet.data(), static_cast<opus_int32>(packet.size()));
    if (n < 0) throw std::runtime_error("opus_encode");
    packet.resize(n);
    out.push_back(std::move(packet));
  }
  opus_encoder_destroy(enc);
  return out;
}

std::vector<uint8_t> ReferenceDecode(const std::vector<std::vector<uint8_t>>& packets, int rate, int channels,
                                     int maxFrame, bool asFloat, int* result) {
  int error = 0;
  OpusDecoder* dec = opus_decoder_create(rate, channels, &error);
  if (error != 0) throw std::runtime_error("opus_decoder_create");
  std::vector<uint8_t> out;
  for (const auto& p : packets) {
    out.assign(static_cast<size_t>(maxFrame) * channels * (asFloat ? 4 : 2), 0);
    const int n = asFloat ? opus_decode_float(dec, p.data(), static_cast<opus_int32>(p.size()),
                                              reinterpret_cast<float*>(out.data()), maxFrame, 0)
                          : opus_decode(dec, p.data(), static_cast<opus_int32>(p.size()),
                                        reinterpret_cast<opus_int16*>(out.data()), maxFrame, 0);
    *result = n;
    out.resize(n > 0 ? static_cast<size_t>(n) * channels * (asFloat ? 4 : 2) : 0);
  }
  opus_decoder_destroy(dec);
  return out;
}

std::vector<float> ReferenceResample(const int16_t* in, int samplesPerChannel, int inRate, int inChannels) {
  SwrContext* swr = swr_alloc();
  AVChannelLayout inLayout, outLayout;
  av_channel_layout_default(&inLayout, inChannels);
  av_channel_layout_default(&outLayout, 2);
  av_opt_set_chlayout(swr, "in_chlayout", &inLayout, 0);
  av_opt_set_chlayout(swr, "out_chlayout", &outLayout, 0);
  av_opt_set_int(swr, "in_sample_rate", inRate, 0);
  av_opt_set_int(swr, "out_sample_rate", 48000, 0);
  av_opt_set_sample_fmt(swr, "in_sample_fmt", AV_SAMPLE_FMT_S16, 0);
  av_opt_set_sample_fmt(swr, "out_sample_fmt", AV_SAMPLE_FMT_FLT, 0);
  if (swr_init(swr) < 0) throw std::runtime_error("swr_init");
  const int room = swr_get_out_samples(swr, samplesPerChannel);
  std::vector<float> out(static_cast<size_t>(room) * 2);
  uint8_t* outPlanes[1] = {reinterpret_cast<uint8_t*>(out.data())};
  const uint8_t* inPlanes[1] = {reinterpret_cast<const uint8_t*>(in)};
  const int n = swr_convert(swr, outPlanes, room, inPlanes, samplesPerChannel);
  swr_free(&swr);
  if (n < 0) throw std::runtime_error("swr_convert");
  out.resize(static_cast<size_t>(n) * 2);
  return out;
}

}  // namespace audiofixture
