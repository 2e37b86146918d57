// libavcodec, opened the first time a compression or decompression session
// needs it: a process that never codes video does not load it, nor the
// codec libraries it pulls in (for the program, 46 of its 202 shared objects
// at start).
#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace platform {

struct AvCodecLibrary {
  decltype(&::avcodec_find_encoder_by_name) find_encoder_by_name;
  decltype(&::avcodec_find_decoder_by_name) find_decoder_by_name;
  decltype(&::avcodec_alloc_context3) alloc_context3;
  decltype(&::avcodec_free_context) free_context;
  decltype(&::avcodec_open2) open2;
  decltype(&::avcodec_send_frame) send_frame;
  decltype(&::avcodec_receive_packet) receive_packet;
  decltype(&::avcodec_send_packet) send_packet;
  decltype(&::avcodec_receive_frame) receive_frame;
  decltype(&::avcodec_flush_buffers) flush_buffers;
  decltype(&::av_packet_alloc) packet_alloc;
  decltype(&::av_packet_free) packet_free;
  decltype(&::av_packet_unref) packet_unref;
  decltype(&::av_new_packet) new_packet;

  // The library of the major version this code was built against, opened
  // once and kept; nullptr (and one error line) when it or one of the
  // functions above is missing.
  static const AvCodecLibrary* Get();
};

// The library, for code that runs only after Get() gave one (a session exists).
inline const AvCodecLibrary& AvCodec() { return *AvCodecLibrary::Get(); }

}  // namespace platform
