// The two queues between the threads of a video source: pixmaps from capture
// to encode, samples from the encoder to the output thread. Each has one
// producer and one consumer at a time and grows by blocks of 512.
#pragma once

#include <readerwriterqueue/readerwriterqueue.h>

#include <memory>

#include "VideoSource/pixmap/pixmap.h"
#include "VideoSource/sample/sample.h"

namespace videosource {

using PixmapQueue = moodycamel::BlockingReaderWriterQueue<std::shared_ptr<IPixmap>, 512>;
using SampleQueue = moodycamel::BlockingReaderWriterQueue<std::shared_ptr<ISample>, 512>;

// Room for 15 elements before the first growth.
inline constexpr size_t kFrameQueueCapacity = 15;

}  // namespace videosource
