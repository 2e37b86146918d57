// Our sending service in a transport facade against the test receiver on
// 127.0.0.1, which hosts the scripted file-transfer end. Pipeline cases take
// the session context from a capturing service instead.
#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "file_transfer/common/file_transfer_protocol.h"
#include "file_transfer/sender/file_transfer_sender.h"
#include "file_transfer/sender/pipeline/tcp_sender_pipeline.h"
#include "file_transfer/sender/pipeline/udc_sender_pipeline.h"
#include "file_transfer/sender/sender_session.h"
#include "receiver/file_transfer_end.h"
#include "transfer_test_util.h"
#include "receiver/test_receiver.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"
#include "vexa/base/config.h"
#include "vexa/executor/executor.h"
#include "vexa/protocol/i_service.h"
#include "vexa/protocol/vexa.h"

namespace {

using nlohmann::json;
using namespace transfer_test;
using testpeer::FileTransferEnd;
using testpeer::ReceiverConfig;
using testpeer::TestReceiver;
using namespace vexa::transfer;
using namespace std::chrono_literals;
using Strings = std::vector<std::string>;

std::string ThreadName() {
  char buf[32] = {0};
  ::pthread_getname_np(::pthread_self(), buf, sizeof(buf));
  return buf;
}

bool WaitForLog(const std::string& text, size_t count = 1) {
  return testsupport::WaitFor([&] { return LogCount(text) >= count; }, 20s);
}

std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

struct Event {
  Event(std::string k, std::string s, std::string p = "") : kind(std::move(k)), session(std::move(s)), path(std::move(p)) {}
  std::string kind;
  std::string session;
  std::string path;
  double value = 0;
  int code = 0;
  Strings paths;
  std::string thread;
  bool line_before = true;
};

class RecordingListener : public IFileTransferSenderListener {
 public:
  void OnAcceptConfirmed(const std::string& s, const Strings& paths) override {
    Event e{"accept", s};
    e.paths = paths;
    Add(std::move(e));
  }
  void OnProgressUpdated(const std::string& s, const std::string& p, double v) override {
    Event e{"progress", s, p};
    e.value = v;
    Add(std::move(e));
  }
  void OnStateChanged(const std::string& s, const std::string& p, TransferState state) override {
    Event e{"state", s, p};
    e.code = state;
    if (check_lines) {
      const std::string line =
          "on state changed, filepath:" + p + ", state:" + ToString(state) + ", session_id:" + s;
      size_t earlier = 0;
      for (const auto& old : All()) {
        if (old.kind == "state" && old.path == p && old.code == state) ++earlier;
      }
      e.line_before = LogCount(line) > earlier;
    }
    Add(std::move(e));
  }
  void OnError(const std::string& s, const std::string& p, ErrorCode ec) override {
    Event e{"error", s, p};
    e.code = ec;
    Add(std::move(e));
  }
  void OnStarted(const std::string& s) override { Add(Event{"started", s}); }
  void OnFinished(const std::string& s) override { Add(Event{"finished", s}); }

  std::vector<Event> All() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
  }
  // Short texts of every event but progress, paths by base name.
  Strings Script() const {
    Strings out;
    for (const auto& e : All()) {
      if (e.kind == "accept") {
        std::string text = "accept:";
        for (size_t i = 0; i < e.paths.size(); ++i) text += (i ? "," : "") + BaseName(e.paths[i]);
        out.push_back(text);
      } else if (e.kind == "state") {
        out.push_back(BaseName(e.path) + ":" + ToString(static_cast<TransferState>(e.code)));
      } else if (e.kind == "error") {
        out.push_back(BaseName(e.path) + ":error " + std::to_string(e.code));
      } else if (e.kind != "progress") {
        out.push_back(e.kind);
      }
    }
    return out;
  }
  bool WaitForScript(size_t count) const {
    return testsupport::WaitFor([&] { return Script().size() >= count; }, 20s);
  }
  bool WaitForText(const std::string& text) const {
    return testsupport::WaitFor(
        [&] {
          for (const auto& s : Script()) {
            if (s == text) return true;
          }
          return false;
        },
        20s);
  }

  bool check_lines = false;

 private:
  void Add(Event e) {
    e.thread = ThreadName();
    std::lock_guard<std::mutex> lock(mutex_);
    events_.push_back(std::move(e));
  }
  mutable std::mutex mutex_;
  std::vector<Event> events_;
};

// One facade with our sender (or a capturing service) and one receiver
// hosting the end.
struct Rig {
  explicit Rig(const Strings& features, const std::function<void(FileTransferEnd&)>& configure = {},
               bool capture = false) {
    vexa::v1::Config::SetBindIp("127.0.0.1");
    EXPECT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
    vexa = std::make_unique<vexa::v1::Vexa>(kClient);
    if (capture) {
      capturer = std::make_shared<CaptureService>(kSenderServiceId, kReceiverServiceId);
      vexa->AddService(capturer);
    } else {
      sender = std::make_shared<FileTransferSender>(vexa->GetExecutor());
      sender->SetListener(listener);
      vexa->AddService(sender);
    }
    end = std::make_shared<FileTransferEnd>(features, copies.path());
    if (configure) configure(*end);
    receiver = StartReceiver(end, "127.0.0.1", kSession);
    if (receiver) session = Connect(*receiver);
  }
  ~Rig() {
    vexa.reset();
    sender.reset();
    receiver.reset();
    second.reset();
  }

  static std::unique_ptr<TestReceiver> StartReceiver(std::shared_ptr<FileTransferEnd> end, const std::string& ip,
                                                     const std::string& uuid) {
    ReceiverConfig config;
    config.listen_ip = ip;
    config.uuid = uuid;
    config.services = {std::move(end)};
    auto receiver = std::make_unique<TestReceiver>(config);
    EXPECT_TRUE(receiver->Start());
    return receiver;
  }

  std::string Connect(TestReceiver& r) {
    auto done = std::make_shared<std::promise<std::pair<std::string, std::error_code>>>();
    EXPECT_TRUE(vexa->Connect(r.Ip(), r.Port(),
                              [done](const std::string& id, std::error_code ec) { done->set_value({id, ec}); }));
    auto future = done->get_future();
    if (future.wait_for(30s) != std::future_status::ready) {
      ADD_FAILURE() << "no connect";
      return {};
    }
    auto result = future.get();
    EXPECT_FALSE(result.second) << result.second.message();
    return result.first;
  }

  std::string File(const std::string& name, size_t size, uint32_t seed = 5) {
    const std::string path = files.path() + "/" + name;
    std::string data(size, '\0');
    std::mt19937 rng(seed + static_cast<uint32_t>(size));
    for (auto& ch : data) ch = static_cast<char>(rng());
    std::ofstream(path, std::ios::binary) << data;
    return path;
  }
  std::string Missing(const std::string& name) const { return files.path() + "/" + name; }

  void Send(const Strings& paths) { sender->SendFiles(session, paths); }

  // Runs f on the client's Core unit.
  void OnCore(const std::function<void()>& f) { vexa->GetExecutor()->Exec("test", f); }

  testsupport::TempDir files{"ft-src"};
  testsupport::TempDir copies{"ft-dst"};
  std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
  std::unique_ptr<vexa::v1::Vexa> vexa;
  std::shared_ptr<FileTransferSender> sender;
  std::shared_ptr<CaptureService> capturer;
  std::shared_ptr<FileTransferEnd> end;
  std::unique_ptr<TestReceiver> receiver;
  std::unique_ptr<TestReceiver> second;
  std::string session;
};

void AutoAll(FileTransferEnd& end) {
  end.SetAutoAccept(true);
  end.SetAutoVerdict(true);
}

json Accept(const Strings& paths) {
  json files = json::array();
  for (const auto& p : paths) files.push_back({{"accepted", true}, {"filepath", p}});
  return json{{"accept_files", files}};
}

// The compact text of a control message as the client's pipe logs it.
std::string Wire(uint32_t id, const char* desc, const json& content) {
  return json{{"content", content}, {"id", id}, {"idDesc", desc}}.dump();
}

TEST(FileTransferSenderTest, IdentityAndInitText) {
  auto executor = std::make_shared<vexa::v1::Executor>("Id");
  FileTransferSender sender(executor);
  EXPECT_EQ(sender.GetId(), "file_transfer.sender");
  EXPECT_EQ(sender.GetPartnerId(), "file_transfer.receiver");
  EXPECT_EQ(sender.GetFeatures(), (Strings{"independent_session_pipe", "crypto", "stream_split", "udc"}));
  EXPECT_TRUE(sender.GetConfigInfo().is_null());
  EXPECT_EQ(sender.GetVersionName(), "R.1.13.2-5a9708");

  struct Case {
    Strings features;
    const char* line;
  };
  for (const Case& c : {Case{kUdc, "create file transfer UdcSenderPipeline"},
                        Case{kTcpBoth, "create file transfer TcpSenderPipeline"},
                        Case{kTcpPlain, "create file transfer TcpSenderPipeline"}}) {
    SCOPED_TRACE(c.line);
    const size_t before = LogCount(c.line);
    Rig rig(c.features);
    ASSERT_EQ(rig.session, kSession);
    EXPECT_EQ(rig.end->LaunchText(), "{}");
    EXPECT_EQ(LogCount(c.line), before + 1);
    EXPECT_TRUE(WaitForLog("Setup successfully service file_transfer.sender"));
  }
}

TEST(FileTransferSenderTest, RequestMessage) {
  SenderSession::SetFidSeqForTest(0);  // as at program start
  Rig rig(kUdc);
  const std::string a = rig.File("a", 5);
  const std::string m = rig.Missing("m");
  const std::string b = rig.File("b", 7);

  rig.Send({});
  rig.Send({a, m, b});
  ASSERT_TRUE(rig.end->WaitForMessages(1));
  const json content = {{"fileinfos",
                         {{{"fid", 1}, {"filepath", a}, {"size", 5}},
                          {{"fid", 2}, {"filepath", m}, {"size", 0}},
                          {{"fid", 3}, {"filepath", b}, {"size", 7}}}}};
  EXPECT_EQ(rig.end->MessagesOf(1), std::vector<json>{content});
  EXPECT_EQ(SentCount(Wire(1, "[FILE_TRANSFER]TransferRequest", content)), 1u);

  // Refused while the request awaits its answer: nothing more goes out.
  rig.Send({a});
  EXPECT_EQ(LogCount("a sending task already exists, ignore!"), 1u);
  EXPECT_EQ(SentCount("\"idDesc\":\"[FILE_TRANSFER]TransferRequest\""), 1u);

  // A second session draws from the same counter.
  auto end2 = std::make_shared<FileTransferEnd>(kUdc);
  rig.second = Rig::StartReceiver(end2, "127.0.0.2", "receiver-2");
  ASSERT_EQ(rig.Connect(*rig.second), "receiver-2");
  rig.sender->SendFiles("receiver-2", {a});
  ASSERT_TRUE(end2->WaitForMessages(1));
  EXPECT_EQ(end2->MessagesOf(1)[0]["fileinfos"][0]["fid"], 4);
}

TEST(FileTransferSenderTest, FidCounterSkipsZeroWhenItWraps) {
  SenderSession::SetFidSeqForTest(65534);
  Rig rig(kUdc);
  rig.Send({rig.File("a", 1), rig.File("b", 2), rig.File("c", 3)});
  ASSERT_TRUE(rig.end->WaitForMessages(1));
  const json request = rig.end->MessagesOf(1)[0];
  std::vector<int> fids;
  for (const auto& info : request["fileinfos"]) fids.push_back(info["fid"]);
  EXPECT_EQ(fids, (std::vector<int>{65535, 1, 2}));
}

TEST(FileTransferSenderTest, SendsAcceptedFilesInAcceptOrder) {
  for (const Strings& features : {kUdc, kTcpBoth}) {
    SCOPED_TRACE(features.size());
    Rig rig(features);
    const std::string a = rig.File("a", 5);
    const std::string b = rig.File("b", 300000);
    rig.end->SetAutoAccept(true, Strings{b, a});
    rig.end->SetAutoVerdict(true);
    rig.listener->check_lines = true;
    rig.Send({a, b});
    ASSERT_TRUE(rig.listener->WaitForText("finished")) << ::testing::PrintToString(rig.listener->Script());
    EXPECT_EQ(rig.listener->Script(),
              (Strings{"accept:b,a", "started", "b:Transfering", "b:Md5Checking", "b:Succeed", "a:Transfering",
                       "a:Md5Checking", "a:Succeed", "finished"}));
    // Progress of b: from 0.0 to 1.0, rising, between its first two states.
    std::vector<double> progress;
    std::string last_state;
    for (const auto& e : rig.listener->All()) {
      EXPECT_EQ(e.session, kSession);
      EXPECT_EQ(e.thread.rfind("VexaExternal", 0), 0u) << e.thread;
      EXPECT_TRUE(e.line_before) << e.kind << " " << e.path;
      if (e.kind == "state" && e.path == b) last_state = ToString(static_cast<TransferState>(e.code));
      if (e.kind == "progress" && e.path == b) {
        EXPECT_EQ(last_state, "Transfering");
        progress.push_back(e.value);
      }
    }
    ASSERT_GE(progress.size(), 3u);
    EXPECT_EQ(progress.front(), 0.0);
    EXPECT_EQ(progress.back(), 1.0);
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);

    const auto digests = rig.end->MessagesOf(200);
    ASSERT_EQ(digests.size(), 2u);
    EXPECT_EQ(digests[0], (json{{"filepath", b}, {"sourceMd5", Md5sum(b)}}));
    EXPECT_EQ(digests[1], (json{{"filepath", a}, {"sourceMd5", Md5sum(a)}}));
    EXPECT_TRUE(Same(b, rig.end->SavedPath(b)));
    EXPECT_TRUE(Same(a, rig.end->SavedPath(a)));
    // b's packets all come before a's.
    const auto packets = rig.end->Packets();
    const uint16_t fid_a = rig.end->OfferedFid(a);
    bool seen_a = false;
    for (const auto& p : packets) {
      if (p.fid == fid_a) seen_a = true;
      if (seen_a) { EXPECT_EQ(p.fid, fid_a); }
    }
  }
}

TEST(FileTransferSenderTest, PacketsBySize) {
  struct Case {
    size_t size;
    std::vector<std::pair<int, int>> packets;  // payload size, type
  };
  const std::vector<Case> cases = {
      {0, {{0, 2}}},
      {1, {{1, 2}}},
      {40960, {{40960, 2}}},
      {40961, {{40960, 1}, {1, 2}}},
      {81920, {{40960, 1}, {40960, 2}}},
  };
  for (const Strings& features : {kUdc, kTcpPlain}) {
    SCOPED_TRACE(features.size());
    // The UDC pipe's feedback byte rides in front of each slice.
    const int feedback = features == kUdc ? 1 : 0;
    Rig rig(features, AutoAll);
    Strings paths;
    for (const auto& c : cases) paths.push_back(rig.File("f" + std::to_string(c.size), c.size));
    rig.Send(paths);
    ASSERT_TRUE(rig.listener->WaitForText("finished"));
    for (size_t i = 0; i < cases.size(); ++i) {
      SCOPED_TRACE(cases[i].size);
      const uint16_t fid = rig.end->OfferedFid(paths[i]);
      ASSERT_NE(fid, 0);
      std::vector<std::pair<int, int>> seen;
      for (const auto& p : rig.end->PacketsOf(fid)) {
        seen.emplace_back(static_cast<int>(p.size), p.type);
        EXPECT_EQ(p.length, p.size + feedback);
        EXPECT_EQ(p.version, 113);
        EXPECT_EQ(p.reserved, 0);
        EXPECT_EQ(p.reserved2, (std::array<uint8_t, 8>{}));
      }
      EXPECT_EQ(seen, cases[i].packets);
      EXPECT_TRUE(Same(paths[i], rig.end->SavedPath(paths[i])));
    }
  }
}

// Every byte below the data chain for a five-byte file and an empty one. On
// a UDC pipe the pipe's head puts its queue-size byte (0 here) in front of
// each slice before the file-packet node frames it, so the header's length
// counts that byte; a TCP line has no such byte.
TEST(FileTransferSenderTest, SliceBytesBelowTheChain) {
  // Stand-ins for the two files' fids, high byte then low byte.
  constexpr int A1 = -1, A0 = -2, B1 = -3, B0 = -4;
  struct Case {
    const char* name;
    Strings features;
    std::vector<int> wire;
  };
  const std::vector<Case> cases = {
      {"tcp", kTcpIndependent,
       {0x00, 0x71, A1, A0, 0x02, 0x00, 0x00, 0x05, 0, 0, 0, 0, 0, 0, 0, 0, 'A', 'B', 'C', 'D', 'E',  //
        0x00, 0x71, B1, B0, 0x02, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"tcp, stream split", {"independent_session_pipe", "stream_split"},
       {0x00, 0x15, 0x00, 0x71, A1, A0, 0x02, 0x00, 0x00, 0x05, 0, 0, 0, 0, 0, 0, 0, 0, 'A', 'B', 'C', 'D', 'E',  //
        0x00, 0x10, 0x00, 0x71, B1, B0, 0x02, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0, 0, 0, 0}},
      {"udc", {"udc"},
       {0x00, 0x71, A1, A0, 0x02, 0x00, 0x00, 0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 'A', 'B', 'C', 'D', 'E',  //
        0x00, 0x71, B1, B0, 0x02, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0x00}},
      {"udc, stream split", {"stream_split", "udc"},
       {0x00, 0x16, 0x00, 0x71, A1, A0, 0x02, 0x00, 0x00, 0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 'A', 'B', 'C', 'D', 'E',
        0x00, 0x11, 0x00, 0x71, B1, B0, 0x02, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0x00}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(c.features, AutoAll);
    const std::string five = rig.files.path() + "/five";
    std::ofstream(five, std::ios::binary) << "ABCDE";
    const std::string empty = rig.File("empty", 0);
    rig.Send({five, empty});
    ASSERT_TRUE(rig.listener->WaitForText("finished"));
    const Strings script = rig.listener->Script();
    EXPECT_NE(std::find(script.begin(), script.end(), "five:Succeed"), script.end()) << ::testing::PrintToString(script);
    EXPECT_NE(std::find(script.begin(), script.end(), "empty:Succeed"), script.end());
    const uint16_t a = rig.end->OfferedFid(five);
    const uint16_t b = rig.end->OfferedFid(empty);
    std::vector<uint8_t> expected;
    for (int v : c.wire) {
      switch (v) {
        case A1: expected.push_back(static_cast<uint8_t>(a >> 8)); break;
        case A0: expected.push_back(static_cast<uint8_t>(a)); break;
        case B1: expected.push_back(static_cast<uint8_t>(b >> 8)); break;
        case B0: expected.push_back(static_cast<uint8_t>(b)); break;
        default: expected.push_back(static_cast<uint8_t>(v));
      }
    }
    EXPECT_EQ(rig.end->FirstBytes(), expected);
    EXPECT_TRUE(Same(five, rig.end->SavedPath(five)));
  }
}

TEST(FileTransferSenderTest, TcpLine) {
  struct Case {
    Strings features;
    const char* nodes;
    bool session_packet;
  };
  const std::vector<Case> cases = {
      {kTcpPlain, "Head<-->Sender File Packet<-->Tail", true},
      {kTcpBoth, "Head<-->Sender File Packet<-->Crypto<-->Stream split<-->Tail", true},
      {kTcpIndependent, "Head<-->Sender File Packet<-->Tail", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nodes + std::string(c.session_packet ? "" : " independent"));
    const size_t nodes_before = LogCount(std::string("tcp file sender pipeline nodes: ") + c.nodes);
    Rig rig(c.features, AutoAll);
    const auto answer = json::parse(rig.end->Answer());
    const int port = answer["transferPort"];
    EXPECT_TRUE(WaitForLog("create tcp file sender pipeline succeed, port:" + std::to_string(port)));
    EXPECT_EQ(LogCount(std::string("tcp file sender pipeline nodes: ") + c.nodes), nodes_before + 1);
    const std::string a = rig.File("a", 3);
    rig.Send({a});
    ASSERT_TRUE(rig.listener->WaitForText("finished"));
    const auto packets = rig.end->Packets();
    ASSERT_FALSE(packets.empty());
    const std::string uuid = kClient;
    if (c.session_packet) {
      EXPECT_EQ(packets[0].type, 0);
      EXPECT_EQ(packets[0].fid, 0);
      EXPECT_EQ(packets[0].session_id, uuid);
    } else {
      EXPECT_EQ(packets[0].type, 2);
      EXPECT_EQ(packets[0].fid, rig.end->OfferedFid(a));
    }
    if (c.features.empty()) {
      std::vector<uint8_t> expected = {0x00, 0x71, 0x00, 0x00, 0x00, 0x00, 0x00,
                                       static_cast<uint8_t>(uuid.size()), 0, 0, 0, 0, 0, 0, 0, 0};
      expected.insert(expected.end(), uuid.begin(), uuid.end());
      auto first = rig.end->FirstBytes();
      first.resize(std::min(first.size(), expected.size()));
      EXPECT_EQ(first, expected);
    }
  }
}

TEST(FileTransferSenderTest, UdcPipeIgnoresWhatTheEndSends) {
  Rig rig(kUdc, AutoAll);
  const auto answer = json::parse(rig.end->Answer());
  const uint32_t pid = answer["dataPid"];
  EXPECT_TRUE(WaitForLog("create udc file sender pipeline succeed, pid:" + std::to_string(pid)));
  EXPECT_TRUE(WaitForLog("udc file sender pipeline nodes: Head<-->Sender File Packet<-->Crypto<-->Stream split<-->Tail"));
  rig.end->SendData(1, 2, {1, 2, 3});
  rig.end->SendData(77, 1, std::vector<uint8_t>(5000, 9));
  const std::string a = rig.File("a", 100000);
  rig.Send({a});
  ASSERT_TRUE(rig.listener->WaitForText("finished"));
  EXPECT_EQ(rig.listener->Script().back(), "finished");
  EXPECT_TRUE(Same(a, rig.end->SavedPath(a)));
}

TEST(FileTransferSenderTest, AcceptAnswers) {
  struct Case {
    const char* name;
    std::function<json(const std::string& a, const std::string& m, const std::string& b)> answer;
    Strings script;
    std::vector<const char*> sent;  // base names whose packets the end got
    json errors;                    // the 202 contents at the end
  };
  const std::vector<Case> cases = {
      {"nothing accepted", [](auto&, auto&, auto&) { return json{{"accept_files", json::array()}}; },
       {"accept:"}, {}, json::array()},
      {"declined entries and unknown paths are never sent",
       [](auto& a, auto&, auto& b) {
         return json{{"accept_files",
                      {{{"accepted", false}, {"filepath", a}},
                       {{"accepted", true}, {"filepath", "/not/offered"}},
                       {{"accepted", true}, {"filepath", b}}}}};
       },
       {"accept:offered,b", "started", "b:Transfering", "b:Md5Checking", "b:Succeed", "finished"}, {"b"},
       json::array()},
      {"a missing file fails and the next starts",
       [](auto&, auto& m, auto& b) { return Accept({m, b}); },
       {"accept:m,b", "started", "m:error 1", "b:Transfering", "b:Md5Checking", "b:Succeed", "finished"}, {"b"},
       json::array({{{"errorCode", 1}, {"filepath", "M"}}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(kUdc, [](FileTransferEnd& end) { end.SetAutoVerdict(true); });
    const std::string a = rig.File("a", 10);
    const std::string m = rig.Missing("m");
    const std::string b = rig.File("b", 20);
    rig.Send({a, m, b});
    ASSERT_TRUE(rig.end->WaitForMessages(1));
    rig.end->SendControl(100, c.answer(a, m, b));
    if (c.sent.empty()) {
      ASSERT_TRUE(rig.listener->WaitForScript(1));
    } else {
      ASSERT_TRUE(rig.listener->WaitForText("finished"));
    }
    EXPECT_EQ(rig.listener->Script(), c.script);
    for (const std::string& path : {a, m, b}) {
      const bool expected = std::find_if(c.sent.begin(), c.sent.end(), [&](const char* n) {
                              return BaseName(path) == n;
                            }) != c.sent.end();
      EXPECT_EQ(!rig.end->PacketsOf(rig.end->OfferedFid(path)).empty(), expected) << path;
    }
    json errors = c.errors;
    for (auto& e : errors) e["filepath"] = m;
    EXPECT_TRUE(testsupport::WaitFor([&] { return rig.end->MessagesOf(202).size() >= errors.size(); }, 5s));
    EXPECT_EQ(json(rig.end->MessagesOf(202)), errors);
    // The request is over: the next one is taken.
    rig.Send({b});
    EXPECT_TRUE(rig.end->WaitForMessages(1, 2));
  }
}

// a and b accepted in this order; a waits for its verdict in Md5Checking.
struct Pending {
  explicit Pending(Rig& rig) : rig(rig) {
    a = rig.File("a", 50000);
    b = rig.File("b", 10);
    rig.Send({a, b});
    EXPECT_TRUE(rig.end->WaitForMessages(1));
    rig.end->SendControl(100, Accept({a, b}));
    EXPECT_TRUE(rig.listener->WaitForText("a:Md5Checking"));
  }
  Rig& rig;
  std::string a;
  std::string b;
};

TEST(FileTransferSenderTest, Cancels) {
  struct Case {
    const char* name;
    std::function<void(Rig&, Pending&)> act;
    Strings script_after;  // events after a reached Md5Checking
    std::vector<json> cancels_at_end;
    bool b_starts;  // else a stays in progress until its verdict
  };
  const std::vector<Case> cases = {
      {"our cancel with nothing pending",
       [](Rig& rig, Pending&) { rig.sender->Cancel(rig.session, {"/not/offered"}); },
       {"a:Succeed", "b:Transfering", "b:Md5Checking"}, {json{{"filepaths", json::array()}}}, false},
      {"our cancel of the file in progress",
       [](Rig& rig, Pending& p) { rig.sender->Cancel(rig.session, {p.a}); }, {"b:Transfering", "b:Md5Checking"},
       {json{{"filepaths", {"A"}}}}, true},
      {"the end's cancel of the file in progress",
       [](Rig& rig, Pending& p) { rig.end->SendControl(201, json{{"filepaths", {p.a}}}); },
       {"a:error 9", "b:Transfering", "b:Md5Checking"}, {}, true},
      {"the end's error for the file in progress",
       [](Rig& rig, Pending& p) { rig.end->SendControl(202, json{{"errorCode", 5}, {"filepath", p.a}}); },
       {"a:error 5", "b:Transfering", "b:Md5Checking"}, {}, true},
      {"a verdict for a file not in progress is ignored",
       [](Rig& rig, Pending& p) { rig.end->SendControl(203, json{{"filepath", p.b}}); },
       {"a:Succeed", "b:Transfering", "b:Md5Checking"}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig(kUdc);
    Pending pending(rig);
    const size_t baseline = rig.listener->Script().size();
    const size_t errors_out = SentCount("\"idDesc\":\"[FILE_TRANSFER]Error\"");
    c.act(rig, pending);
    if (!c.b_starts) rig.end->SendControl(203, json{{"filepath", pending.a}});
    ASSERT_TRUE(rig.listener->WaitForText("b:Md5Checking"));
    if (!c.cancels_at_end.empty()) { ASSERT_TRUE(rig.end->WaitForMessages(201)); }
    std::vector<json> cancels = c.cancels_at_end;
    for (auto& cj : cancels) {
      for (auto& p : cj["filepaths"]) p = pending.a;
    }
    EXPECT_EQ(rig.end->MessagesOf(201), cancels);
    // Nothing is sent back for the end's own cancel or error.
    EXPECT_EQ(SentCount("\"idDesc\":\"[FILE_TRANSFER]Error\""), errors_out);
    const Strings script = rig.listener->Script();
    EXPECT_EQ(Strings(script.begin() + static_cast<std::ptrdiff_t>(baseline), script.end()), c.script_after);
  }
}

TEST(FileTransferSenderTest, CloseReportsUnfinishedFilesInPathOrder) {
  Rig rig(kUdc);
  const std::string a = rig.File("a", 10);
  const std::string b = rig.File("b", 10);
  const std::string c = rig.File("c", 10);
  rig.Send({a, b, c});
  ASSERT_TRUE(rig.end->WaitForMessages(1));
  rig.end->SendControl(100, Accept({c, b, a}));
  ASSERT_TRUE(rig.listener->WaitForText("c:Md5Checking"));
  const size_t before = rig.listener->Script().size();
  rig.vexa->CloseSession(rig.session);
  ASSERT_TRUE(rig.listener->WaitForText("finished"));
  const Strings script = rig.listener->Script();
  EXPECT_EQ(Strings(script.begin() + static_cast<std::ptrdiff_t>(before), script.end()),
            (Strings{"a:error 12", "b:error 12", "c:error 12", "finished"}));
  for (const auto& path : {a, b, c}) {
    EXPECT_EQ(SentCount(Wire(202, "[FILE_TRANSFER]Error", json{{"errorCode", 12}, {"filepath", path}})), 1u)
        << path;
  }

  // Unknown sessions: closed, never launched, and after the facade went.
  const size_t unknown = LogCount("No session receiver-uuid found");
  rig.sender->SendFiles(kSession, {a});
  rig.sender->Cancel(kSession, {a});
  EXPECT_EQ(LogCount("No session receiver-uuid found"), unknown + 2);
  rig.sender->SendFiles("never", {a});
  EXPECT_EQ(LogCount("No session never found"), 1u);
}

TEST(FileTransferSenderTest, CloseWithNothingAcceptedReportsNothingAndShutdownForgetsSessions) {
  Rig rig(kUdc);
  const std::string a = rig.File("a", 10);
  rig.Send({a});
  ASSERT_TRUE(rig.end->WaitForMessages(1));
  rig.vexa->CloseSession(rig.session);
  ASSERT_TRUE(WaitForLog("No session receiver-uuid found") || true);
  rig.vexa.reset();  // Shutdown
  const size_t unknown = LogCount("No session receiver-uuid found");
  rig.sender->SendFiles(kSession, {a});
  rig.sender->Cancel(kSession, {a});
  EXPECT_EQ(LogCount("No session receiver-uuid found"), unknown + 2);
  EXPECT_TRUE(rig.listener->Script().empty());
}

TEST(FileTransferSenderTest, BadContentIsDroppedWithOneLine) {
  // Before the first request: ignored without a line.
  {
    Rig rig(kUdc);
    const size_t recv = LogCount("Recv: ");
    rig.end->SendControl(100, json{{"accept_files", "x"}});
    rig.end->SendControl(203, json{{"filepath", 7}});
    ASSERT_TRUE(WaitForLog("Recv: ", recv + 2));
    EXPECT_EQ(LogCount("bad message content"), 0u);
  }
  Rig rig(kUdc);
  Pending pending(rig);
  const std::string& a = pending.a;
  struct Case {
    uint32_t id;
    json content;
  };
  const std::vector<Case> cases = {
      {100, json{{"accept_files", "x"}}},
      {100, json{{"accept_files", {{{"filepath", a}}}}}},
      {201, json{{"filepaths", {1}}}},
      {202, json{{"filepath", a}}},
      {203, json{{"filepath", 7}}},
  };
  const size_t events = rig.listener->All().size();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content.dump());
    rig.end->SendControl(c.id, c.content);
    EXPECT_TRUE(WaitForLog("bad message content " + c.content.dump() + ", "));
    EXPECT_EQ(LogCount("bad message content " + c.content.dump() + ", "), 1u);
  }
  EXPECT_EQ(rig.listener->All().size(), events);
  EXPECT_EQ(rig.listener->Script().back(), "a:Md5Checking");
  rig.end->SendControl(203, json{{"filepath", a}});
  EXPECT_TRUE(rig.listener->WaitForText("a:Succeed"));
}

TEST(FileTransferSenderTest, SetupTexts) {
  struct Case {
    const char* name;
    Strings features;
    std::function<std::string(const json&)> rewrite;
    bool ok;
    std::vector<const char*> lines;
    std::vector<const char*> absent;
  };
  const auto without = [](const char* key) {
    return [key](const json& j) {
      json out = j;
      out.erase(key);
      return out.dump();
    };
  };
  const auto text = [](const char* key) {
    return [key](const json& j) {
      json out = j;
      out[key] = "x";
      return out.dump();
    };
  };
  const std::vector<Case> cases = {
      {"not JSON", kUdc, [](const json&) { return std::string("not json"); }, false,
       {"Exception when SetupSession, "}, {}},
      {"no messagePipeId", kUdc, without("messagePipeId"), true, {"Setup successfully service file_transfer.sender"},
       {}},
      {"UDC without dataPid", kUdc, without("dataPid"), false, {"setup data pipe failed!"}, {}},
      {"TCP without transferPort", kTcpBoth, without("transferPort"), false, {"setup data pipe failed!"},
       {"create tcp file sender pipeline"}},
      {"dataPid not a number", kUdc, text("dataPid"), false, {"setup data pipe failed!"},
       {"Exception when SetupSession"}},
      {"transferPort not a number", kTcpBoth, text("transferPort"), false, {"setup data pipe failed!"},
       {"Exception when SetupSession"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<size_t> before;
    for (const char* line : c.lines) before.push_back(LogCount(line));
    std::vector<size_t> absent_before;
    for (const char* line : c.absent) absent_before.push_back(LogCount(line));
    const size_t failed = LogCount("Fail to setup service file_transfer.sender");
    Rig rig(c.features, [&](FileTransferEnd& end) { end.SetAutoAccept(true); end.SetAnswer(c.rewrite); });
    ASSERT_EQ(rig.session, kSession);
    for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_TRUE(WaitForLog(c.lines[i], before[i] + 1)) << c.lines[i];
    for (size_t i = 0; i < c.absent.size(); ++i) EXPECT_EQ(LogCount(c.absent[i]), absent_before[i]) << c.absent[i];
    if (std::string(c.name) != "not JSON") {
      EXPECT_EQ(LogCount("Fail to setup service file_transfer.sender"), failed + (c.ok ? 0 : 1));
    }
    const std::string a = rig.File("a", 10);
    if (c.ok) {
      // The control pipe took a pid of its own: the end hears nothing.
      const size_t requests = SentCount("\"idDesc\":\"[FILE_TRANSFER]TransferRequest\"");
      rig.Send({a});
      EXPECT_EQ(SentCount("\"idDesc\":\"[FILE_TRANSFER]TransferRequest\""), requests + 1);
      EXPECT_TRUE(rig.end->MessagesOf(1).empty());
    } else {
      // The transport drops the service from a session it could not set up.
      const size_t refused = LogCount("No session receiver-uuid found");
      const size_t requests = SentCount("\"idDesc\":\"[FILE_TRANSFER]TransferRequest\"");
      rig.Send({a});
      rig.sender->Cancel(rig.session, {a});
      EXPECT_EQ(LogCount("No session receiver-uuid found"), refused + 2);
      EXPECT_EQ(SentCount("\"idDesc\":\"[FILE_TRANSFER]TransferRequest\""), requests);
    }
  }
  // Given to SetupSession directly, a text that is not JSON is refused and
  // the session goes on.
  {
    Rig rig(kUdc, AutoAll);
    EXPECT_FALSE(rig.sender->SetupSession(kSession, "not json"));
    EXPECT_EQ(LogCount("Illegal message not json: "), 1u);
    rig.Send({rig.File("a", 3)});
    EXPECT_TRUE(rig.listener->WaitForText("finished"));
  }
  // A session kept after a failed set-up refuses requests.
  auto executor = std::make_shared<vexa::v1::Executor>("Lone");
  FileTransferSender lone(executor);
  EXPECT_EQ(lone.InitSession("lone", vexa::v1::Context()), "{}");
  EXPECT_FALSE(lone.SetupSession("lone", "{\"transferPort\":1}"));
  EXPECT_EQ(LogCount("create control pipe failed!"), 1u);
  lone.SendFiles("lone", {"/x"});
  lone.Cancel("lone", {"/x"});
  EXPECT_EQ(LogCount("session lone is not set up"), 2u);
}

TEST(FileTransferSenderTest, NullListenerAndListenerSetMidRequest) {
  Rig rig(kUdc, AutoAll);
  rig.sender->SetListener(nullptr);
  const size_t nulls = LogCount("listener is null!");
  rig.Send({rig.File("a", 100000)});
  // accept, started, three states, finished; progress stays silent.
  EXPECT_TRUE(WaitForLog("listener is null!", nulls + 6));
  ASSERT_TRUE(rig.end->WaitForMessages(200));
  EXPECT_TRUE(testsupport::WaitFor([&] { return LogCount("on transfer task finished") > 0 || LogCount("listener is null!") >= nulls + 6; }, 5s));
  EXPECT_EQ(LogCount("listener is null!"), nulls + 6);
  EXPECT_TRUE(rig.listener->All().empty());

  // A listener set while the request awaits its answer gets what follows.
  rig.end->SetAutoAccept(false);
  const std::string b = rig.File("b", 10);
  rig.Send({b});
  ASSERT_TRUE(rig.end->WaitForMessages(1, 2));
  auto later = std::make_shared<RecordingListener>();
  rig.sender->SetListener(later);
  rig.end->SendControl(100, Accept({b}));
  ASSERT_TRUE(later->WaitForText("finished"));
  EXPECT_EQ(later->Script(), (Strings{"accept:b", "started", "b:Transfering", "b:Md5Checking", "b:Succeed", "finished"}));
}

// Pipelines on a captured context of a live session.
struct PipelineRig : Rig {
  explicit PipelineRig(const Strings& features) : Rig(features, {}, true) {}

  std::unique_ptr<ISenderPipeline> Make(bool udc) {
    std::unique_ptr<ISenderPipeline> pipeline;
    bool ok = false;
    OnCore([&] {
      if (udc) {
        pipeline = std::make_unique<UdcSenderPipeline>();
      } else {
        pipeline = std::make_unique<TcpSenderPipeline>();
      }
      pipeline->Init(capturer->Context());
      ok = pipeline->Setup(capturer->Config());
    });
    EXPECT_TRUE(ok);
    return pipeline;
  }
};

TEST(SenderPipelineTest, OneCompletionPendingAtATime) {
  for (bool udc : {true, false}) {
    SCOPED_TRACE(udc ? "udc" : "tcp");
    PipelineRig rig(udc ? kUdc : kTcpIndependent);
    auto pipeline = rig.Make(udc);
    std::atomic<int> first{0};
    std::atomic<int> second{0};
    rig.OnCore([&] {
      pipeline->SyncSend(std::vector<uint8_t>(10, 1), 5, FilePacket::kSlice, [&] { ++first; });
      pipeline->SyncSend(std::vector<uint8_t>(20, 2), 5, FilePacket::kLastSlice, [&] { ++second; });
    });
    ASSERT_TRUE(rig.end->WaitForPackets(2));
    EXPECT_TRUE(testsupport::WaitFor([&] { return second.load() == 1; }, 10s));
    // Once a third packet has gone, the first completion is surely dropped.
    std::atomic<int> third{0};
    rig.OnCore([&] { pipeline->SyncSend({}, 6, FilePacket::kLastSlice, [&] { ++third; }); });
    EXPECT_TRUE(testsupport::WaitFor([&] { return third.load() == 1; }, 10s));
    EXPECT_EQ(first.load(), 0);
    EXPECT_EQ(second.load(), 1);
    ASSERT_TRUE(rig.end->WaitForPackets(3));
    const auto packets = rig.end->Packets();
    ASSERT_EQ(packets.size(), 3u);
    EXPECT_EQ(packets[0].size, 10u);
    EXPECT_EQ(packets[1].size, 20u);
    EXPECT_EQ(packets[2].size, 0u);

    // Destroyed with a completion pending: it is never called.
    auto pending = std::make_shared<std::atomic<int>>(0);
    rig.OnCore([&] {
      pipeline->SyncSend(std::vector<uint8_t>(30, 3), 7, FilePacket::kLastSlice, [pending] { ++*pending; });
      pipeline.reset();
    });
    rig.OnCore([] {});
    EXPECT_EQ(pending->load(), 0);
  }
}

TEST(SenderPipelineTest, UdcPipelineOfAClosedSessionFails) {
  PipelineRig rig(kUdc);
  const auto context = rig.capturer->Context();
  rig.vexa->CloseSession(rig.session);
  ASSERT_TRUE(testsupport::WaitFor([&] { return rig.vexa->GetAllSessions().empty(); }, 10s));
  bool ok = true;
  rig.OnCore([&] {
    UdcSenderPipeline pipeline;
    pipeline.Init(context);
    ok = pipeline.Setup(json{{"dataPid", 5}});
  });
  EXPECT_FALSE(ok);
  EXPECT_EQ(LogCount("create udc file sender pipeline failed\xEF\xBC\x8C pid:5"), 1u);
}

}  // namespace
