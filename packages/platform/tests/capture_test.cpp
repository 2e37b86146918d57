// The serial queue, the test pattern and the synthetic display stream.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

#include "platform/capture/synthetic_capture.h"
#include "platform/capture/test_pattern.h"
#include "platform/serial_queue.h"

namespace {

using namespace platform;

// ---- serial queue ----

TEST(SerialQueue, TasksFromFourThreadsRunOneAtATimeInTheirOrder) {
  constexpr int kThreads = 4;
  constexpr int kTasks = 500;
  std::vector<std::pair<int, int>> ran;
  std::atomic<int> inside{0};
  std::atomic<int> overlaps{0};
  std::atomic<int> foreign{0};
  {
    SerialQueue queue("SerialQueueTest");
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      threads.emplace_back([&, t] {
        for (int i = 0; i < kTasks; ++i) {
          queue.Async([&, t, i] {
            if (inside.fetch_add(1) != 0) overlaps.fetch_add(1);
            if (!queue.IsCurrent()) foreign.fetch_add(1);
            ran.emplace_back(t, i);
            inside.fetch_sub(1);
          });
        }
      });
    }
    for (auto& th : threads) th.join();
  }  // destruction runs what is queued
  EXPECT_EQ(overlaps.load(), 0);
  EXPECT_EQ(foreign.load(), 0);
  ASSERT_EQ(ran.size(), size_t{kThreads * kTasks});
  std::vector<int> next(kThreads, 0);
  for (const auto& [t, i] : ran) {
    EXPECT_EQ(i, next[t]) << "thread " << t;
    next[t] = i + 1;
  }
}

TEST(SerialQueue, SyncReturnsAfterItsTaskAndLabelNamesTheThread) {
  SerialQueue queue("CaptureQueue");
  std::atomic<bool> slow_done{false};
  queue.Async([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    slow_done = true;
  });
  bool ran = false;
  char name[32] = {};
  queue.Sync([&] {
    ran = true;
    pthread_getname_np(pthread_self(), name, sizeof name);
    // A nested Sync on the queue's own thread runs in place.
    queue.Sync([&] { ran = ran && queue.IsCurrent(); });
  });
  EXPECT_TRUE(slow_done.load());
  EXPECT_TRUE(ran);
  EXPECT_STREQ(name, "CaptureQueue");
  EXPECT_FALSE(queue.IsCurrent());
  EXPECT_EQ(queue.label(), "CaptureQueue");
}

TEST(SerialQueue, DestructionRunsQueuedTasksThenJoins) {
  std::atomic<int> count{0};
  {
    SerialQueue queue;
    queue.Async([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    for (int i = 0; i < 100; ++i) queue.Async([&] { count.fetch_add(1); });
  }
  EXPECT_EQ(count.load(), 100);
}

// ---- test pattern ----

TEST(TestPattern, CounterQuadrantsAndSquareAtAnySize) {
  struct Case {
    uint32_t w, h;
    PixelFormatType type;
  } cases[] = {
      {1920, 1080, kPixelFormat32BGRA}, {1920, 1080, kPixelFormat420YpCbCr8BiPlanar},
      {640, 360, kPixelFormat420YpCbCr8BiPlanar}, {65, 33, kPixelFormat32BGRA}, {64, 8, kPixelFormat420YpCbCr8BiPlanar},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    PixelBuffer* b = nullptr;
    ASSERT_EQ(PixelBuffer::Create(c.w, c.h, c.type, &b), kPixelBufferSuccess);
    for (uint64_t frame : {0ull, 1ull, 0x8000'0001ull, 0x1'2345'6789ull}) {
      ASSERT_TRUE(TestPattern::Fill(b, frame));
      EXPECT_EQ(TestPattern::ReadCounter(b), static_cast<uint32_t>(frame));
    }
    if (c.type == kPixelFormat32BGRA) {
      auto at = [&](uint32_t x, uint32_t y) {
        const uint8_t* p = b->BaseAddress() + y * b->BytesPerRow() + x * 4;
        return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
      };
      TestPattern::Fill(b, 0);
      const uint32_t qx[4] = {c.w / 4, c.w * 3 / 4, c.w * 3 / 4, c.w / 4};
      const uint32_t qy[4] = {c.h * 3 / 8, c.h * 3 / 8, c.h * 7 / 8, c.h * 7 / 8};
      for (int q = 0; q < 4; ++q) {
        const auto s = TestPattern::Square(c.w, c.h, 0);
        if (qx[q] >= s.x && qx[q] < s.x + s.width && qy[q] >= s.y && qy[q] < s.y + s.height) continue;
        EXPECT_EQ(at(qx[q], qy[q]), TestPattern::QuadrantColor(q)) << q;
      }
      const auto s3 = TestPattern::Square(c.w, c.h, 3);
      TestPattern::Fill(b, 3);
      EXPECT_EQ(at(s3.x, s3.y), 0xffffffffu);
      EXPECT_EQ(at(s3.x + s3.width - 1, s3.y + s3.height - 1), 0xffffffffu);
    }
    b->Release();
  }
  const auto a = TestPattern::Square(1920, 1080, 4);
  const auto b = TestPattern::Square(1920, 1080, 5);
  EXPECT_EQ(b.x, a.x + TestPattern::kSquareStep);
}

// ---- synthetic display stream ----

struct Recorder {
  std::mutex mutex;
  std::vector<FrameStatus> statuses;
  std::vector<uint32_t> counters;
  DisplayStreamHandler Handler() {
    return [this](FrameStatus s, uint64_t, PixelBuffer* b, DisplayStreamUpdate*) {
      std::lock_guard<std::mutex> lock(mutex);
      statuses.push_back(s);
      if (b) counters.push_back(TestPattern::ReadCounter(b));
    };
  }
};

TEST(SyntheticStream, StartStopAndExactlyOneStopped) {
  auto capture = std::make_shared<SyntheticScreenCapture>();
  auto queue = std::make_shared<SerialQueue>();
  Recorder rec;
  DisplayStreamProperties props;
  auto stream = capture->CreateDisplayStream(1, 64, 32, kPixelFormat32BGRA, props, queue, rec.Handler());
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->Stop(), kCaptureInvalidOperation);  // never started: no status
  EXPECT_EQ(capture->DeliverFrame(), 0);
  ASSERT_EQ(stream->Start(), kCaptureSuccess);
  EXPECT_EQ(stream->Start(), kCaptureInvalidOperation);
  EXPECT_EQ(capture->DeliverFrame(), 1);
  EXPECT_EQ(capture->DeliverFrame(), 1);
  EXPECT_EQ(stream->Stop(), kCaptureSuccess);
  EXPECT_EQ(stream->Stop(), kCaptureInvalidOperation);
  EXPECT_EQ(capture->DeliverFrame(), 0);
  stream.reset();
  queue->Sync([] {});
  std::lock_guard<std::mutex> lock(rec.mutex);
  EXPECT_EQ(rec.statuses, (std::vector<FrameStatus>{FrameStatus::Complete, FrameStatus::Complete,
                                                    FrameStatus::Stopped}));
  EXPECT_EQ(rec.counters, (std::vector<uint32_t>{0, 1}));
}

TEST(SyntheticStream, RefusesBadRequestsAndFailsStartOnDemand) {
  auto capture = std::make_shared<SyntheticScreenCapture>();
  auto queue = std::make_shared<SerialQueue>();
  Recorder rec;
  DisplayStreamProperties props;
  EXPECT_EQ(capture->CreateDisplayStream(1, 0, 32, kPixelFormat32BGRA, props, queue, rec.Handler()), nullptr);
  EXPECT_EQ(capture->CreateDisplayStream(1, 64, 32, 0x79757679, props, queue, rec.Handler()), nullptr);
  EXPECT_EQ(capture->CreateDisplayStream(1, 64, 32, kPixelFormat32BGRA, props, nullptr, rec.Handler()), nullptr);
  capture->SetStartError(1003);
  auto stream = capture->CreateDisplayStream(1, 64, 32, kPixelFormat32BGRA, props, queue, rec.Handler());
  ASSERT_NE(stream, nullptr);
  EXPECT_EQ(stream->Start(), 1003);
  stream.reset();
  queue->Sync([] {});
  EXPECT_TRUE(rec.statuses.empty());
}

TEST(SyntheticStream, CursorDrawnWithItsHotSpotAtThePointer) {
  auto capture = std::make_shared<SyntheticScreenCapture>();
  CursorImage cursor;
  cursor.image = CapturedImage(4, 4);
  for (size_t i = 0; i < cursor.image.pixels.size(); i += 4) cursor.image.pixels[i + 3] = 0xff;  // opaque black
  cursor.hot_x = 1;
  cursor.hot_y = 2;
  capture->SetCursor(cursor);
  capture->SetPointer(PointerLocation{100, 150});  // row 200 - 150 = 50
  auto queue = std::make_shared<SerialQueue>();
  PixelBuffer* kept = nullptr;
  DisplayStreamProperties props;
  props.show_cursor = true;
  auto stream = capture->CreateDisplayStream(1, 320, 200, kPixelFormat32BGRA, props, queue,
                                             [&](FrameStatus, uint64_t, PixelBuffer* b, DisplayStreamUpdate*) {
                                               if (b) kept = b->Retain();
                                             });
  ASSERT_EQ(stream->Start(), kCaptureSuccess);
  ASSERT_EQ(capture->DeliverFrame(), 1);
  ASSERT_NE(kept, nullptr);
  auto at = [&](uint32_t x, uint32_t y) { return kept->BaseAddress()[y * kept->BytesPerRow() + x * 4 + 2]; };
  EXPECT_EQ(at(99, 48), 0);   // the cursor's top-left corner: pointer - hot spot
  EXPECT_EQ(at(102, 51), 0);  // its bottom-right corner
  EXPECT_EQ(at(103, 51), 255);  // beside it the pattern's red quadrant
  EXPECT_EQ(at(99, 47), 255);
  kept->Release();
}

}  // namespace

namespace {

TEST(SyntheticStream, OversizedOrEmptyCursorIsClippedOrSkipped) {
  struct Case {
    uint32_t w, h;
  } cases[] = {{400, 300}, {0, 0}, {0, 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    auto capture = std::make_shared<SyntheticScreenCapture>();
    CursorImage cursor;
    cursor.image = CapturedImage(c.w, c.h);
    for (size_t i = 0; i < cursor.image.pixels.size(); i += 4) {
      cursor.image.pixels[i + 1] = 0x77;
      cursor.image.pixels[i + 3] = 0xff;
    }
    cursor.hot_x = 200;
    cursor.hot_y = 150;
    capture->SetCursor(cursor);
    capture->SetPointer(PointerLocation{30, 10});
    auto queue = std::make_shared<SerialQueue>();
    PixelBuffer* kept = nullptr;
    DisplayStreamProperties props;
    props.show_cursor = true;
    auto stream = capture->CreateDisplayStream(1, 64, 32, kPixelFormat32BGRA, props, queue,
                                               [&](FrameStatus, uint64_t, PixelBuffer* b, DisplayStreamUpdate*) {
                                                 if (b) kept = b->Retain();
                                               });
    ASSERT_EQ(stream->Start(), kCaptureSuccess);
    ASSERT_EQ(capture->DeliverFrame(), 1);
    ASSERT_NE(kept, nullptr);
    int covered = 0;
    for (uint32_t y = 0; y < 32; ++y) {
      for (uint32_t x = 0; x < 64; ++x) covered += kept->BaseAddress()[y * kept->BytesPerRow() + x * 4 + 1] == 0x77;
    }
    EXPECT_EQ(covered, c.w > 0 && c.h > 0 ? 64 * 32 : 0);
    kept->Release();
  }
}

}  // namespace
