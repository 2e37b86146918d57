// The two queues between the threads of a video source: pixmaps from capture
// to encode, samples from the encoder to the output thread. Each has one
// producer and one consumer at a time and grows by blocks of 512.
#pragma once

#include <spsc_queue/spsc_queue.h>

#include <memory>

#include "VideoSource/pixmap/pixmap.h"
#include "VideoSource/sample/sample.h"

namespace videosource {

using PixmapQueue = spsc_queue::SpscQueue<std::shared_ptr<IPixmap>>;
using SampleQueue = spsc_queue::SpscQueue<std::shared_ptr<ISample>>;

// Room for 15 elements before the first growth.
inline constexpr size_t kFrameQueueCapacity = 15;

}  // namespace videosource
