#include "test_video_decoder.h"

#include <cstring>
#include <numeric>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/pixdesc.h>
}

namespace testpeer {

namespace {

double Mean(const std::vector<uint8_t>& plane) {
  if (plane.empty()) return 0;
  return std::accumulate(plane.begin(), plane.end(), 0.0) / static_cast<double>(plane.size());
}

void CopyPlane(const AVFrame* frame, int index, int width, int height, std::vector<uint8_t>* out) {
  out->resize(static_cast<size_t>(width) * height);
  for (int r = 0; r < height; ++r) {
    const uint8_t* row = frame->data[index] + static_cast<ptrdiff_t>(r) * frame->linesize[index];
    std::copy(row, row + width, out->begin() + static_cast<ptrdiff_t>(r) * width);
  }
}

}  // namespace

double DecodedPicture::MeanY() const { return Mean(y); }
double DecodedPicture::MeanU() const { return Mean(u); }
double DecodedPicture::MeanV() const { return Mean(v); }

struct TestVideoDecoder::Impl {
  AVCodecContext* context = nullptr;
  AVCodecParserContext* parser = nullptr;
  AVPacket* packet = nullptr;
  AVFrame* frame = nullptr;
  AVFrame* last = nullptr;
  ~Impl() {
    av_frame_free(&last);
    av_frame_free(&frame);
    av_packet_free(&packet);
    if (parser != nullptr) av_parser_close(parser);
    avcodec_free_context(&context);
  }

  static DecodedPicture Copy(const AVFrame* frame) {
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame->format));
    DecodedPicture picture;
    picture.width = frame->width;
    picture.height = frame->height;
    picture.chroma_width = AV_CEIL_RSHIFT(frame->width, desc->log2_chroma_w);
    picture.chroma_height = AV_CEIL_RSHIFT(frame->height, desc->log2_chroma_h);
    picture.key_frame = frame->key_frame != 0;
    CopyPlane(frame, 0, picture.width, picture.height, &picture.y);
    CopyPlane(frame, 1, picture.chroma_width, picture.chroma_height, &picture.u);
    CopyPlane(frame, 2, picture.chroma_width, picture.chroma_height, &picture.v);
    return picture;
  }

  bool Receive(std::vector<DecodedPicture>* pictures) {
    while (true) {
      const int rc = avcodec_receive_frame(context, frame);
      if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
      if (rc < 0) return false;
      pictures->push_back(Copy(frame));
      av_frame_unref(frame);
    }
  }
};

TestVideoDecoder::TestVideoDecoder() : impl_(std::make_unique<Impl>()) {}
TestVideoDecoder::~TestVideoDecoder() = default;

std::unique_ptr<TestVideoDecoder> TestVideoDecoder::Create(const std::string& codec) {
  const AVCodec* decoder = avcodec_find_decoder_by_name(codec.c_str());
  if (decoder == nullptr) return nullptr;
  std::unique_ptr<TestVideoDecoder> result(new TestVideoDecoder());
  Impl& impl = *result->impl_;
  impl.context = avcodec_alloc_context3(decoder);
  impl.parser = av_parser_init(decoder->id);
  impl.packet = av_packet_alloc();
  impl.frame = av_frame_alloc();
  impl.last = av_frame_alloc();
  if (impl.context == nullptr || impl.parser == nullptr || impl.packet == nullptr || impl.frame == nullptr ||
      impl.last == nullptr) {
    return nullptr;
  }
  impl.context->thread_count = 1;
  if (avcodec_open2(impl.context, decoder, nullptr) < 0) return nullptr;
  return result;
}

bool TestVideoDecoder::Send(const uint8_t* data, size_t size, std::vector<DecodedPicture>* pictures) {
  Impl& impl = *impl_;
  // A null input drains the parser once.
  const bool flushing = data == nullptr;
  do {
    uint8_t* out = nullptr;
    int out_size = 0;
    const int used = av_parser_parse2(impl.parser, impl.context, &out, &out_size, data, static_cast<int>(size),
                                      AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
    if (used < 0) return false;
    if (data != nullptr) {
      data += used;
      size -= static_cast<size_t>(used);
    }
    if (out_size > 0) {
      impl.packet->data = out;
      impl.packet->size = out_size;
      if (avcodec_send_packet(impl.context, impl.packet) < 0) return false;
      if (!impl.Receive(pictures)) return false;
    }
  } while (!flushing && size > 0);
  return true;
}

bool TestVideoDecoder::Decode(const uint8_t* data, size_t size, std::vector<DecodedPicture>* pictures) {
  if (data == nullptr || size == 0) return true;
  // The parser reads a little past the end of its input: give it zeroed padding.
  std::vector<uint8_t> padded(size + AV_INPUT_BUFFER_PADDING_SIZE, 0);
  std::memcpy(padded.data(), data, size);
  return Send(padded.data(), size, pictures);
}

bool TestVideoDecoder::DecodeUnit(const uint8_t* data, size_t size, size_t* count, DecodedPicture* newest) {
  if (data == nullptr || size == 0) return true;
  Impl& impl = *impl_;
  std::vector<uint8_t> padded(size + AV_INPUT_BUFFER_PADDING_SIZE, 0);
  std::memcpy(padded.data(), data, size);
  impl.packet->data = padded.data();
  impl.packet->size = static_cast<int>(size);
  const int sent = avcodec_send_packet(impl.context, impl.packet);
  impl.packet->data = nullptr;
  impl.packet->size = 0;
  if (sent < 0) return false;
  size_t got = 0;
  int rc = 0;
  while ((rc = avcodec_receive_frame(impl.context, impl.frame)) >= 0) {
    ++got;
    av_frame_unref(impl.last);
    av_frame_move_ref(impl.last, impl.frame);
  }
  *count += got;
  if (got > 0 && newest != nullptr) *newest = Impl::Copy(impl.last);
  av_frame_unref(impl.last);
  return rc == AVERROR(EAGAIN) || rc == AVERROR_EOF;
}

bool TestVideoDecoder::Flush(std::vector<DecodedPicture>* pictures) {
  if (!Send(nullptr, 0, pictures)) return false;
  if (avcodec_send_packet(impl_->context, nullptr) < 0) return false;
  return impl_->Receive(pictures);
}

}  // namespace testpeer
