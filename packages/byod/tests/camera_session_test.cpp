#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "byod/client/camera/camera_session_impl.h"
#include "byod/client/camera/camera_session_internal.h"
#include "session_fixture.h"

namespace vexa {
namespace byod {
namespace client {
namespace testing {
namespace {

using nlohmann::json;
using testsupport::WaitFor;

struct Offer {
  const uint8_t* data;
  uint64_t timestamp;
  std::thread::id thread;
};

class CameraListener : public ICameraSession::IListener {
 public:
  explicit CameraListener(vexa::v1::Executor& executor) : executor_(executor) {}
  void OnStarted() override { Add("started"); }
  void OnStopped() override { Add("stopped"); }
  void OnError(ErrorCode code) override { Add("error " + std::to_string(static_cast<int>(code))); }
  bool OnData(std::shared_ptr<std::vector<uint8_t>> data, uint64_t timestamp) override {
    std::lock_guard<std::mutex> lock(mutex_);
    offers.push_back({data->data(), timestamp, std::this_thread::get_id()});
    if (stopped_) dataAfterStop = true;
    if (refuse > 0) {
      --refuse;
      return false;
    }
    taken.push_back(data->data());
    return true;
  }
  std::vector<std::string> Events() {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }
  size_t Offers() {
    std::lock_guard<std::mutex> lock(mutex_);
    return offers.size();
  }
  size_t Taken() {
    std::lock_guard<std::mutex> lock(mutex_);
    return taken.size();
  }

  std::mutex mutex_;
  std::vector<Offer> offers;
  std::vector<const uint8_t*> taken;
  int refuse = 0;
  bool dataAfterStop = false;
  bool noticeOnCore = false;

 private:
  void Add(std::string e) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (vexa::v1::Executor::Current() == &executor_) noticeOnCore = true;
    if (e == "stopped") stopped_ = true;
    events_.push_back(std::move(e));
  }
  vexa::v1::Executor& executor_;
  bool stopped_ = false;
  std::vector<std::string> events_;
};

class Camera : public SessionFixture {
 protected:
  std::shared_ptr<CameraSessionInternal> Make(DeviceId id = 7) {
    return OnCore([this, id] {
      return std::make_shared<CameraSessionInternal>(DeviceInfo{id, DeviceType::kCamera, "cam", false, false},
                                                     std::vector<CameraCapability>{cap_}, Recorder(), pipe_,
                                                     Timings(), cameraTimings_);
    });
  }
  void StartInternal(CameraSessionInternal& s, json reply = {{"resultType", 0}, {"deviceSessionSeq", 7}}) {
    OnCore([&] { s.Start(); });
    pipe_->Deliver(MessageId::kResponseStart, reply);
  }
  // Hands a frame to OnRecvData on Core; returns the address of its bytes.
  const uint8_t* Feed(CameraSessionInternal& s, uint64_t timestamp, uint16_t seq = 7, size_t size = 100) {
    std::vector<uint8_t> bytes(size, static_cast<uint8_t>(timestamp));
    const uint8_t* address = bytes.data();
    OnCore([&] { s.OnRecvData(std::move(bytes), seq, timestamp); });
    return address;
  }
  void Drop(std::shared_ptr<CameraSessionInternal>& s) {
    OnCore([&] { s.reset(); });
  }
  std::vector<SentMessage> SentOf(MessageId id) {
    std::vector<SentMessage> out;
    for (auto& m : pipe_->Sent())
      if (m.id == id) out.push_back(m);
    return out;
  }

  CameraCapability cap_{{1280, 720}, 30, "h264", PixelFormat::kNV12};
  CameraSessionTimings cameraTimings_;
};

TEST_F(Camera, FramesBeforeStartOrWithWrongSeqAreDropped) {
  auto s = Make();
  auto listener = std::make_shared<CameraListener>(executor_);
  CameraSessionImpl handle(s);
  handle.SetListener(listener);
  OnCore([&] { s->Start(); });
  const size_t notStarted = Count("not started\xEF\xBC\x8C" "dropped");
  Feed(*s, 1);
  EXPECT_EQ(Count("not started\xEF\xBC\x8C" "dropped"), notStarted + 1);
  pipe_->Deliver(MessageId::kResponseStart, {{"resultType", 0}, {"deviceSessionSeq", 7}});
  const size_t badSeq = Count("bad packet received, bad seq:8, expected seq:7");
  Feed(*s, 2, 8);
  EXPECT_EQ(Count("bad packet received, bad seq:8, expected seq:7"), badSeq + 1);
  Feed(*s, 3, 7);
  ASSERT_TRUE(WaitFor([&] { return listener->Taken() == 1; }));
  EXPECT_EQ(listener->offers[0].timestamp, 3u);
  handle.Stop();
  Drop(s);
}

TEST_F(Camera, FramesReachTheListenerInOrderOnTheSinkThreadWithoutCopies) {
  auto s = Make();
  auto listener = std::make_shared<CameraListener>(executor_);
  CameraSessionImpl handle(s);
  handle.SetListener(listener);
  const size_t named = Count("Current thread name: CameraSessionInternal Sink");
  StartInternal(*s);
  std::vector<const uint8_t*> fed;
  for (uint64_t ts = 1; ts <= 20; ++ts) fed.push_back(Feed(*s, ts));
  ASSERT_TRUE(WaitFor([&] { return listener->Taken() == 20; }));
  EXPECT_EQ(listener->taken, fed);
  std::thread::id sink = listener->offers[0].thread;
  for (size_t i = 0; i < listener->offers.size(); ++i) {
    EXPECT_EQ(listener->offers[i].timestamp, i + 1);
    EXPECT_EQ(listener->offers[i].thread, sink);
  }
  EXPECT_NE(sink, std::this_thread::get_id());
  EXPECT_EQ(Count("Current thread name: CameraSessionInternal Sink"), named + 1);
  handle.Stop();
  Drop(s);
}

TEST_F(Camera, RefusedFrameIsOfferedAgainAndTheOthersWait) {
  auto s = Make();
  auto listener = std::make_shared<CameraListener>(executor_);
  listener->refuse = 3;
  CameraSessionImpl handle(s);
  handle.SetListener(listener);
  StartInternal(*s);
  const uint8_t* first = Feed(*s, 10);
  const uint8_t* second = Feed(*s, 11);
  ASSERT_TRUE(WaitFor([&] { return listener->Taken() == 2; }));
  ASSERT_EQ(listener->offers.size(), 5u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(listener->offers[i].data, first);
    EXPECT_EQ(listener->offers[i].timestamp, 10u);
  }
  EXPECT_EQ(listener->offers[4].data, second);
  EXPECT_EQ(listener->taken, (std::vector<const uint8_t*>{first, second}));
  handle.Stop();
  Drop(s);
}

TEST_F(Camera, BufferFeedbackCrossesTheThresholdOrWaitsASecond) {
  auto s = Make();
  struct Step {
    uint64_t count;
    uint64_t advance;  // ms before the check
  } steps[] = {{2, 0}, {5, 0}, {6, 500}, {7, 500}, {3, 0}, {2, 0}, {0, 0}};
  for (const auto& step : steps) {
    now_ += step.advance;
    s->FeedbackBufferSize(step.count);
  }
  DrainCore();
  std::vector<json> sent;
  for (auto& m : pipe_->Sent()) {
    EXPECT_EQ(m.id, MessageId::kNotifyBufferSize);
    EXPECT_TRUE(m.onCore);
    sent.push_back(m.content);
  }
  EXPECT_EQ(sent, (std::vector<json>{{{"bufferCount", 5}}, {{"bufferCount", 7}}, {{"bufferCount", 3}}}));
  Drop(s);
}

TEST_F(Camera, FrameRateFeedbackWaitsFiveSecondsThenReportsChanges) {
  auto s = Make();
  auto rates = [&] {
    DrainCore();
    std::vector<int> out;
    for (auto& m : SentOf(MessageId::kFrameRateFeedback)) {
      EXPECT_TRUE(m.onCore);
      out.push_back(m.content.at("frameRate").get<int>());
    }
    return out;
  };
  s->FeedbackFrameRate();  // first offer
  now_ += 4999;
  s->FeedbackFrameRate();
  EXPECT_EQ(rates(), std::vector<int>{});
  now_ += 1;
  s->FeedbackFrameRate();
  EXPECT_EQ(rates(), std::vector<int>{1});  // nothing taken
  now_ += 2000;
  s->FeedbackFrameRate();  // unchanged
  EXPECT_EQ(rates(), std::vector<int>{1});
  s->TickOutputFrameRate(true, 10);
  s->TickOutputFrameRate(true, 10);
  s->FeedbackFrameRate();
  EXPECT_EQ(rates(), (std::vector<int>{1, 3}));
  s->TickOutputFrameRate(true, 10);
  now_ += 999;
  s->FeedbackFrameRate();  // within a second of the last report
  EXPECT_EQ(rates(), (std::vector<int>{1, 3}));
  now_ += 1;
  s->FeedbackFrameRate();
  EXPECT_EQ(rates(), (std::vector<int>{1, 3, 1}));  // the ticks left the window
  Drop(s);
}

TEST_F(Camera, RefusingListenerProducesFrameRateOne) {
  cameraTimings_.firstFrameRateReportMs = 0;
  auto s = Make();
  auto listener = std::make_shared<CameraListener>(executor_);
  listener->refuse = 1000000;
  CameraSessionImpl handle(s);
  handle.SetListener(listener);
  StartInternal(*s);
  Feed(*s, 1);
  ASSERT_TRUE(WaitFor([&] { return listener->Offers() >= 2; }));
  now_ += 1;
  ASSERT_TRUE(WaitFor([&] {
    DrainCore();
    return !SentOf(MessageId::kFrameRateFeedback).empty();
  }));
  EXPECT_EQ(SentOf(MessageId::kFrameRateFeedback)[0].content, (json{{"frameRate", 1}}));
  handle.Stop();
  Drop(s);
}

TEST_F(Camera, RequestKeyFrameAlsoWhenStopped) {
  auto s = Make();
  CameraSessionImpl handle(s);
  handle.RequestKeyFrame();
  auto sent = pipe_->Sent();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].id, MessageId::kRequestKeyFrame);
  EXPECT_TRUE(sent[0].content.is_null());
  Drop(s);
}

TEST_F(Camera, StopWhileRefusingDeliversNothingFurther) {
  auto s = Make();
  auto listener = std::make_shared<CameraListener>(executor_);
  listener->refuse = 1000000;
  CameraSessionImpl handle(s);
  handle.SetListener(listener);
  StartInternal(*s);
  for (uint64_t ts = 1; ts <= 6; ++ts) Feed(*s, ts);
  ASSERT_TRUE(WaitFor([&] { return listener->Offers() >= 3; }));
  handle.Stop();  // returns after the sink thread has ended
  const size_t offers = listener->Offers();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(listener->Offers(), offers);
  EXPECT_EQ(listener->Taken(), 0u);
  for (auto& o : listener->offers) EXPECT_EQ(o.timestamp, 1u);
  // Five frames waited behind the first: the panel heard of the backlog once
  // it reached 4 or more (how far the queue had filled by then depends on timing).
  DrainCore();
  ASSERT_FALSE(SentOf(MessageId::kNotifyBufferSize).empty());
  const auto reported = SentOf(MessageId::kNotifyBufferSize)[0].content.at("bufferCount").get<int>();
  EXPECT_GE(reported, 4);
  EXPECT_LE(reported, 5);
  ASSERT_TRUE(WaitFor([&] { return listener->Events().size() == 2; }));
  EXPECT_EQ(listener->Events(), (std::vector<std::string>{"started", "stopped"}));
  EXPECT_FALSE(listener->dataAfterStop);
  Drop(s);
}

TEST_F(Camera, DestroyingAStartedInternalSessionJoinsItsThread) {
  auto s = Make();
  auto listener = std::make_shared<CameraListener>(executor_);
  listener->refuse = 1000000;
  CameraSessionImpl handle(s);
  handle.SetListener(listener);
  StartInternal(*s);
  Feed(*s, 1);
  ASSERT_TRUE(WaitFor([&] { return listener->Offers() >= 1; }));
  Drop(s);  // joins, or the thread would run on a freed object
  const size_t offers = listener->Offers();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(listener->Offers(), offers);
  EXPECT_EQ(handle.GetState(), DeviceSessionState::kStopped);
}

// The handle.

TEST_F(Camera, ExpiredHandleReturnsDefaults) {
  auto s = Make(42);
  CameraSessionImpl handle(s);
  Drop(s);
  const size_t expired = Count("session expired!");
  EXPECT_EQ(handle.GetState(), DeviceSessionState::kStopped);
  EXPECT_TRUE(handle.GetCapabilities().empty());
  const DeviceInfo info = handle.GetDeviceInfo();
  EXPECT_EQ(info.id, ~DeviceId{0});
  EXPECT_EQ(info.type, DeviceType::kUnknown);
  handle.SetListener(std::make_shared<CameraListener>(executor_));
  handle.Start(cap_);
  handle.Stop();
  handle.RequestKeyFrame();
  EXPECT_EQ(Count("session expired!"), expired + 7);
  EXPECT_EQ(handle.Id(), 42u);
  EXPECT_TRUE(pipe_->Sent().empty());
  EXPECT_TRUE(Requests().empty());
}

TEST_F(Camera, StartWhileActiveStoresTheCapabilityForTheNextRequest) {
  auto s = Make();
  CameraSessionImpl handle(s);
  EXPECT_EQ(handle.GetCapabilities().size(), 1u);
  handle.Start(cap_);
  CameraCapability other{{640, 480}, 15, "h264", PixelFormat::kI420};
  handle.Start(other);
  ASSERT_EQ(Requests().size(), 1u);
  EXPECT_EQ(Requests()[0].at("requestCapability"), json(cap_));
  EXPECT_EQ(Requests()[0].at("deviceSessionMessagePipeId"), 77);
  pipe_->Deliver(MessageId::kResponseStart, {{"resultType", -9001}});
  // The refused start leaves the session stopped; the next request carries the newer capability.
  OnCore([&] { s->Start(); });
  ASSERT_EQ(Requests().size(), 2u);
  EXPECT_EQ(Requests()[1].at("requestCapability"), json(other));
  Drop(s);
}

TEST_F(Camera, NoticesArriveOnExternalAfterTheirLines) {
  auto s = Make();
  auto listener = std::make_shared<CameraListener>(executor_);
  CameraSessionImpl handle(s);
  handle.SetListener(listener);
  handle.SetListener(listener);  // connects once
  const size_t started = Count("camera session started, device id:[7]");
  const size_t error = Count("camera session error, device id:[7], error code:[Reject](-9001)");
  handle.Start(cap_);
  pipe_->Deliver(MessageId::kResponseStart, {{"resultType", 0}});
  ASSERT_TRUE(WaitFor([&] { return listener->Events().size() == 1; }));
  EXPECT_EQ(Count("camera session started, device id:[7]"), started + 1);
  EXPECT_EQ(handle.GetState(), DeviceSessionState::kStarted);
  pipe_->Deliver(MessageId::kOnError, {{"errorCode", -9001}});
  ASSERT_TRUE(WaitFor([&] { return listener->Events().size() == 3; }));
  auto events = listener->Events();
  std::sort(events.begin() + 1, events.end());  // External gives no order among notices
  EXPECT_EQ(events, (std::vector<std::string>{"started", "error -9001", "stopped"}));
  EXPECT_FALSE(listener->noticeOnCore);
  EXPECT_EQ(Count("camera session error, device id:[7], error code:[Reject](-9001)"), error + 1);
  Drop(s);
}

TEST_F(Camera, SinkThreadRunsBeforeTheListenerHearsStarted) {
  auto s = Make();
  std::atomic<bool> sinkNamed{false};
  struct Probe : CameraListener {
    using CameraListener::CameraListener;
    std::function<void()> onStarted;
    void OnStarted() override {
      onStarted();
      CameraListener::OnStarted();
    }
  };
  auto listener = std::make_shared<Probe>(executor_);
  // The handle's group-0 slot posts the notice; by then the group -10 slot
  // has started the sink thread, which a frame fed from the notice reaches.
  listener->onStarted = [&] { sinkNamed = true; };
  CameraSessionImpl handle(s);
  handle.SetListener(listener);
  std::vector<std::string> order;
  ObserverBase probe;
  probe.Connect(s->started_, 0, [&] { order.push_back(s->GetState() == DeviceSessionState::kStarted ? "handle" : "?"); });
  probe.Connect(s->started_, -10, [&] { order.push_back("internal"); });
  handle.Start(cap_);
  pipe_->Deliver(MessageId::kResponseStart, {{"resultType", 0}});
  EXPECT_EQ(order.front(), "internal");
  Feed(*s, 5);
  ASSERT_TRUE(WaitFor([&] { return listener->Taken() == 1 && sinkNamed; }));
  probe.DisconnectAll();
  Drop(s);
}

TEST_F(Camera, DestroyingAStartedHandleStopsAndJoins) {
  auto s = Make();
  auto listener = std::make_shared<CameraListener>(executor_);
  listener->refuse = 1000000;
  auto handle = std::make_unique<CameraSessionImpl>(s);
  handle->SetListener(listener);
  handle->Start(cap_);
  pipe_->Deliver(MessageId::kResponseStart, {{"resultType", 0}});
  Feed(*s, 1);
  ASSERT_TRUE(WaitFor([&] { return listener->Offers() >= 1; }));
  handle.reset();
  const size_t offers = listener->Offers();
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(listener->Offers(), offers);
  auto stops = SentOf(MessageId::kStop);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_TRUE(stops[0].content.is_null());
  EXPECT_EQ(OnCore([&] { return s->GetState(); }), DeviceSessionState::kStopped);
  ASSERT_TRUE(WaitFor([&] { return listener->Events().size() == 2; }));
  EXPECT_EQ(listener->Events()[1], "stopped");
  Drop(s);
}

TEST_F(Camera, CallsOnTheCoreThreadRunInline) {
  auto s = Make();
  CameraSessionImpl handle(s);
  OnCore([&] {
    // Exec from Core would block on itself if it were queued.
    EXPECT_EQ(handle.GetState(), DeviceSessionState::kStopped);
    handle.Start(cap_);
    EXPECT_EQ(handle.GetState(), DeviceSessionState::kRequest);
  });
  Drop(s);
}

// Start, frames and stop, while the sink thread ticks the output counters and
// reads the frame rate; clean under the thread sanitizer.
TEST_F(Camera, StartFeedStopCycles) {
  cameraTimings_.firstFrameRateReportMs = 0;
  cameraTimings_.frameRateReportMs = 0;
  for (int cycle = 0; cycle < 50; ++cycle) {
    auto s = Make(100 + cycle);
    auto listener = std::make_shared<CameraListener>(executor_);
    CameraSessionImpl handle(s);
    handle.SetListener(listener);
    handle.Start(cap_);
    pipe_->Deliver(MessageId::kResponseStart, {{"resultType", 0}});
    for (uint64_t ts = 1; ts <= 5; ++ts) {
      now_ += 7;
      Feed(*s, ts, 0, 1000);
    }
    handle.Stop();
    EXPECT_LE(listener->Taken(), 5u);
    Drop(s);
  }
}

}  // namespace
}  // namespace testing
}  // namespace client
}  // namespace byod
}  // namespace vexa
