#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "byod/client/camera/camera_session_internal.h"
#include "byod/client/common/device_session_manager.h"
#include "byod/client/mic/mic_session_internal.h"
#include "session_fixture.h"

namespace vexa {
namespace byod {
namespace client {
namespace testing {
namespace {

using nlohmann::json;
using V = std::vector<std::string>;

DeviceInfo CameraInfo(DeviceId id) { return DeviceInfo{id, DeviceType::kCamera, "cam", false, false}; }

enum class Event { kStart, kStop, kClose, kRemoved, kReply, kPanelStop, kPanelError };

struct Row {
  const char* name;
  int state;  // reached before the event
  Event event;
  json content;
  V signals;
  int newState;
  V sent;           // "request", "200"; empty: nothing
  std::string log;  // a line the event logs, or empty
};

void PrintTo(const Row& row, std::ostream* os) { *os << row.name; }

std::string PrintName(const ::testing::TestParamInfo<Row>& info) { return info.param.name; }

class StateMachine : public SessionFixture, public ::testing::WithParamInterface<Row> {
 protected:
  std::shared_ptr<CameraSessionInternal> Make() {
    return OnCore([this] {
      return std::make_shared<CameraSessionInternal>(CameraInfo(5), std::vector<CameraCapability>{}, Recorder(), pipe_,
                                                     Timings());
    });
  }
  void Reach(CameraSessionInternal& s, int state) {
    if (state == 2) return;
    OnCore([&] { s.Start(); });
    if (state == 1) pipe_->Deliver(MessageId::kResponseStart, {{"resultType", 0}});
  }
  V Sent(size_t requestsBefore) {
    V out;
    for (size_t i = requestsBefore; i < Requests().size(); ++i) out.push_back("request");
    for (const auto& m : pipe_->Take()) out.push_back(std::to_string(static_cast<int>(m.id)));
    return out;
  }
};

TEST_P(StateMachine, Transition) {
  const Row& row = GetParam();
  auto session = Make();
  Reach(*session, row.state);
  ASSERT_EQ(static_cast<int>(OnCore([&] { return session->GetState(); })), row.state);
  pipe_->Take();
  const size_t requestsBefore = Requests().size();
  const size_t logBefore = row.log.empty() ? 0 : Count(row.log);
  SignalLog signals(*session);
  switch (row.event) {
    case Event::kStart: OnCore([&] { session->Start(); }); break;
    case Event::kStop: OnCore([&] { session->Stop(); }); break;
    case Event::kClose: OnCore([&] { session->Close(); }); break;
    case Event::kRemoved: OnCore([&] { session->OnDeviceRemoved(); }); break;
    case Event::kReply: pipe_->Deliver(MessageId::kResponseStart, row.content); break;
    case Event::kPanelStop: pipe_->Deliver(MessageId::kStop, json()); break;
    case Event::kPanelError: pipe_->Deliver(MessageId::kOnError, row.content); break;
  }
  EXPECT_EQ(signals.Take(), row.signals);
  EXPECT_EQ(static_cast<int>(OnCore([&] { return session->GetState(); })), row.newState);
  EXPECT_EQ(Sent(requestsBefore), row.sent);
  if (!row.log.empty()) {
    EXPECT_EQ(Count(row.log), logBefore + 1) << row.log;
  }
  OnCore([&] { session.reset(); });
}

const Row kRows[] = {
    {"StartFromStopped", 2, Event::kStart, json(), {}, 0, {"request"}, ""},
    {"StartTwice", 0, Event::kStart, json(), {}, 0, {}, "state_ != kStopped, current state:0"},
    {"RefusedReply", 0, Event::kReply, {{"resultType", -9001}, {"deviceSessionSeq", 4}}, {"error -9001", "finished"}, 2, {}, ""},
    {"AcceptedReply", 0, Event::kReply, {{"resultType", 0}, {"deviceSessionSeq", 7}}, {"started"}, 1, {}, ""},
    {"UnreadableReply", 0, Event::kReply, json::object(), {}, 0, {}, "bad message content {}, "},
    {"WrongTypeReply", 0, Event::kReply, {{"resultType", "0"}}, {}, 0, {}, R"(bad message content {"resultType":"0"}, )"},
    {"BadSeqReply", 0, Event::kReply, {{"resultType", 0}, {"deviceSessionSeq", 70000}}, {}, 0, {}, R"(bad message content {"deviceSessionSeq":70000,"resultType":0}, )"},
    {"ReplyWhenStarted", 1, Event::kReply, {{"resultType", -9001}}, {}, 1, {}, ""},
    {"StopStarted", 1, Event::kStop, json(), {"stopped", "finished"}, 2, {"200"}, ""},
    {"StopRequested", 0, Event::kStop, json(), {"finished"}, 2, {"200"}, ""},
    {"StopStopped", 2, Event::kStop, json(), {}, 2, {}, "state_ != kRequest && state_ != kStarted, current state:2"},
    {"CloseStarted", 1, Event::kClose, json(), {"stopped", "finished", "finished"}, 2, {"200"}, "close device session, device id:[5]"},
    {"PanelStop", 1, Event::kPanelStop, json(), {"stopped", "finished"}, 2, {}, ""},
    {"PanelErrorRequested", 0, Event::kPanelError, {{"errorCode", -9002}}, {"error -9002", "finished"}, 2, {}, ""},
    {"PanelErrorStarted", 1, Event::kPanelError, {{"errorCode", -9002}}, {"error -9002", "stopped", "finished"}, 2, {}, ""},
    {"PanelErrorZeroStarted", 1, Event::kPanelError, {{"errorCode", 0}}, {}, 1, {}, ""},
    {"PanelErrorZeroRequested", 0, Event::kPanelError, {{"errorCode", 0}}, {}, 0, {}, ""},
    {"PanelErrorUnreadable", 1, Event::kPanelError, {{"code", 1}}, {}, 1, {}, R"(bad message content {"code":1}, )"},
    {"RemovedStarted", 1, Event::kRemoved, json(), {"error -9013", "stopped", "finished"}, 2, {}, ""},
    {"RemovedRequested", 0, Event::kRemoved, json(), {"error -9013", "finished"}, 0, {}, ""},
    {"RemovedStopped", 2, Event::kRemoved, json(), {}, 2, {}, ""},
};

INSTANTIATE_TEST_SUITE_P(Rows, StateMachine, ::testing::ValuesIn(kRows), PrintName);

class DeviceSession : public SessionFixture {
 protected:
  std::shared_ptr<CameraSessionInternal> Make(DeviceId id = 5) {
    return OnCore([this, id] {
      return std::make_shared<CameraSessionInternal>(CameraInfo(id), std::vector<CameraCapability>{}, Recorder(), pipe_,
                                                     Timings());
    });
  }
};

TEST_F(DeviceSession, StartRequestCarriesPipeIdAndCapability) {
  auto session = Make();
  CameraCapability cap{{1280, 720}, 30, "h264", PixelFormat::kNV12};
  OnCore([&] {
    session->SetCapability(cap);
    session->Start();
  });
  ASSERT_EQ(Requests().size(), 1u);
  EXPECT_EQ(Requests()[0], (json{{"deviceSessionMessagePipeId", 77}, {"requestCapability", cap}}));
  OnCore([&] { session.reset(); });
}

TEST_F(DeviceSession, CheckSeqFollowsTheReply) {
  auto refused = Make();
  OnCore([&] { refused->Start(); });
  for (uint16_t seq : {0, 1, 4, 65535}) EXPECT_TRUE(refused->CheckSeq(seq)) << seq;
  pipe_->Deliver(MessageId::kResponseStart, {{"resultType", -9001}, {"deviceSessionSeq", 4}});
  EXPECT_TRUE(refused->CheckSeq(4));
  EXPECT_FALSE(refused->CheckSeq(5));
  OnCore([&] { refused.reset(); });

  auto accepted = Make();
  OnCore([&] { accepted->Start(); });
  pipe_->Deliver(MessageId::kResponseStart, {{"resultType", 0}, {"deviceSessionSeq", 7}});
  EXPECT_TRUE(accepted->CheckSeq(7));
  EXPECT_FALSE(accepted->CheckSeq(8));
  EXPECT_FALSE(accepted->CheckSeq(0));
  OnCore([&] { accepted.reset(); });
}

TEST_F(DeviceSession, MessageAfterDestructionRunsNothing) {
  auto session = Make();
  OnCore([&] { session->Start(); });
  OnCore([&] { session.reset(); });
  pipe_->Deliver(MessageId::kResponseStart, {{"resultType", 0}});
  pipe_->Deliver(MessageId::kOnError, {{"errorCode", -9002}});
  pipe_->Deliver(MessageId::kStop, json());
  EXPECT_TRUE(pipe_->Sent().empty());
}

TEST_F(DeviceSession, ManagerLooksUpAndReplaces) {
  DeviceSessionManager manager;
  auto a = Make(5);
  auto b = Make(5);
  auto c = Make(6);
  OnCore([&] {
    EXPECT_EQ(manager.GetSession(5), nullptr);
    manager.AddSession(a);
    manager.AddSession(c);
    manager.AddSession(b);
    EXPECT_EQ(manager.GetSession(5), b);
    EXPECT_EQ(manager.GetSession(6), c);
    EXPECT_EQ(manager.GetAllSessions().size(), 2u);
    manager.RemoveSession(5);
    manager.RemoveSession(99);
    EXPECT_EQ(manager.GetSession(5), nullptr);
    EXPECT_EQ(manager.GetAllSessions().size(), 1u);
    manager.RemoveSession(6);
    a.reset();
    b.reset();
    c.reset();
  });
}

// Statistics on the injected clock.
class Statistics : public DeviceSession {};

TEST_F(Statistics, FirstTenDeliveredFramesAreLogged) {
  auto session = Make();
  const size_t before9 = Count("Camera first[9] frame_size:4321");
  const size_t before10 = Count("Camera first[10] frame_size:4321");
  session->TickOutputFrameRate(false, 4321);  // refused: not counted
  for (int i = 0; i < 11; ++i) session->TickOutputFrameRate(true, 4321);
  EXPECT_EQ(Count("Camera first[9] frame_size:4321"), before9 + 1);
  EXPECT_EQ(Count("Camera first[10] frame_size:4321"), before10);
  OnCore([&] { session.reset(); });
}

TEST_F(Statistics, MicPrintsMic) {
  auto session = OnCore([this] {
    return std::make_shared<MicSessionInternal>(DeviceInfo{9, DeviceType::kMic, "mic", false, false},
                                                std::vector<AudioCodec>{AudioCodec::kOpus}, Recorder(), pipe_, Timings());
  });
  const size_t before = Count("Mic first[0] frame_size:777");
  session->TickOutputFrameRate(true, 777);
  EXPECT_EQ(Count("Mic first[0] frame_size:777"), before + 1);
  OnCore([&] { session.reset(); });
}

TEST_F(Statistics, OutputRateLineAfterOneSecond) {
  auto session = Make();
  const std::string line = "Camera frame rate, output: ";
  const size_t before = Count(line);
  session->TickOutputFrameRate(true, 10);
  now_ += 999;
  session->TickOutputFrameRate(true, 10);
  EXPECT_EQ(Count(line), before);
  now_ += 1;
  session->TickOutputFrameRate(true, 10);
  EXPECT_EQ(Count(line), before + 1);
  EXPECT_EQ(testsupport::GrepOwnLog("fps, interval:1000ms").empty(), false);
  OnCore([&] { session.reset(); });
}

TEST_F(Statistics, BitrateOverOneSecond) {
  auto session = Make();
  const std::string line = "Camera bitrate: 1000kbps (125KB/s, interval:1000ms)";
  const size_t before = Count(line);
  for (int i = 0; i <= 10; ++i) {
    session->TickBitrate(12800);
    if (i < 10) now_ += 100;
  }
  EXPECT_EQ(Count(line), before + 1);
  OnCore([&] { session.reset(); });
}

TEST_F(Statistics, SummaryEveryThirtySeconds) {
  auto session = Make();
  const std::string rate = "Camera last 30s frame rate, recv: ";
  const std::string count = "Camera last 30s frame count:2, total count:2";
  const size_t rateBefore = Count(rate);
  const size_t countBefore = Count(count);
  session->TickRecvFrameRate(100);
  now_ += 29000;
  session->TickOutputFrameRate(true, 100);
  session->TickOutputFrameRate(true, 100);
  EXPECT_EQ(Count(rate), rateBefore);
  now_ += 1000;
  session->TickRecvFrameRate(100);
  EXPECT_EQ(Count(rate), rateBefore + 1);
  EXPECT_EQ(Count(count), countBefore + 1);
  EXPECT_EQ(testsupport::GrepOwnLog("output: ").empty(), false);
  OnCore([&] { session.reset(); });
}

}  // namespace
}  // namespace testing
}  // namespace client
}  // namespace byod
}  // namespace vexa
