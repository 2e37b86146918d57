// The virtual camera's picture work on decoded frames. The device holds the
// converter, the rotate flag and the one-shot log flags and passes them in;
// each flag is cleared by the first run of its conversion.
#pragma once

#include <cstdint>
#include <memory>

#include "virtual_device/video_frame.h"

namespace platform {
class PixelBuffer;
}

namespace virtual_device {

class Conver;

// The picture scaled to width × height as I420, turned by 180 degrees when
// rotate180 is set.
std::shared_ptr<I420VideoFrame> NV12ToI420Frame(Conver& conver, bool rotate180, bool& logOnce,
                                                const std::shared_ptr<NV12VideoFrame>& frame, uint64_t width,
                                                uint64_t height);

// The picture centred, unscaled, on a black width × height canvas.
std::shared_ptr<I420VideoFrame> ScaleI420Frame(const std::shared_ptr<I420VideoFrame>& frame, int width, int height);

std::shared_ptr<NV12VideoFrame> I420ToNV12Frame(bool& logOnce, const std::shared_ptr<I420VideoFrame>& frame);

std::shared_ptr<UYVYVideoFrame> I420ToUYVYFrame(bool& logOnce, const std::shared_ptr<I420VideoFrame>& frame);

// A new '420f' pixel buffer holding the frame's planes (one reference, the
// caller's), or null after logging the failure.
platform::PixelBuffer* CopyNV12FrameToPixelBuffer(const std::shared_ptr<NV12VideoFrame>& frame);

}  // namespace virtual_device
