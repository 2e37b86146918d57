// Our receiving service in a transport facade against the test receiver on
// 127.0.0.1, where our own sending and receiving services are hosted: files
// both ways, answers, cancels, close and the save directory.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "file_transfer/receiver/file_transfer_receiver.h"
#include "file_transfer/receiver/pipeline/tcp_receiver_pipeline.h"
#include "file_transfer/receiver/pipeline/udc_receiver_pipeline.h"
#include "receiver/file_transfer_end.h"
#include "file_transfer/sender/file_transfer_sender.h"
#include "receiver/file_transfer_host.h"
#include "receiver/test_receiver.h"
#include "transfer_test_util.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"
#include "vexa/base/config.h"
#include "vexa/executor/executor.h"
#include "vexa/protocol/vexa.h"

namespace {

using nlohmann::json;
using namespace transfer_test;
using testpeer::HostFileTransfer;
using testpeer::ReceiverConfig;
using testpeer::ReceiverRecorder;
using testpeer::SenderRecorder;
using testpeer::TestReceiver;
using namespace vexa::transfer;
using namespace std::chrono_literals;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

// Our two services in the client's facade, our two hosted on the receiver.
struct Both {
  Both() {
    vexa::v1::Config::SetBindIp("127.0.0.1");
    EXPECT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
    vexa = std::make_unique<vexa::v1::Vexa>(kClient);
    sender = std::make_shared<FileTransferSender>(vexa->GetExecutor());
    receiver = std::make_shared<FileTransferReceiver>(vexa->GetExecutor());
    receiver_events = std::make_shared<ReceiverRecorder>(receiver);
    sender->SetListener(sender_events);
    receiver->SetListener(receiver_events);
    receiver->SetSaveDir(client_dir.path());
    vexa->AddService(sender);
    vexa->AddService(receiver);
    host = std::make_unique<HostFileTransfer>(host_dir.path());
    ReceiverConfig config;
    host->AddTo(config);
    peer = std::make_unique<TestReceiver>(config);
    EXPECT_TRUE(peer->Start());
    auto done = std::make_shared<std::promise<std::pair<std::string, std::error_code>>>();
    EXPECT_TRUE(vexa->Connect(peer->Ip(), peer->Port(),
                              [done](const std::string& id, std::error_code ec) { done->set_value({id, ec}); }));
    auto future = done->get_future();
    if (future.wait_for(30s) == std::future_status::ready) session = future.get().first;
    EXPECT_EQ(session, kSession);
  }
  ~Both() {
    vexa.reset();
    sender.reset();
    receiver.reset();
    peer.reset();
    host.reset();
  }

  std::string File(const std::string& name, size_t size, uint32_t seed = 9) {
    const std::string path = files.path() + "/" + name;
    std::string data(size, '\0');
    std::mt19937 rng(seed + static_cast<uint32_t>(size));
    for (auto& ch : data) ch = static_cast<char>(rng());
    std::ofstream(path, std::ios::binary) << data;
    return path;
  }

  testsupport::TempDir files{"ft-files"};
  testsupport::TempDir client_dir{"ft-client"};
  testsupport::TempDir host_dir{"ft-host"};
  std::unique_ptr<vexa::v1::Vexa> vexa;
  std::shared_ptr<FileTransferSender> sender;
  std::shared_ptr<FileTransferReceiver> receiver;
  std::shared_ptr<SenderRecorder> sender_events = std::make_shared<SenderRecorder>();
  std::shared_ptr<ReceiverRecorder> receiver_events;
  std::unique_ptr<HostFileTransfer> host;
  std::unique_ptr<TestReceiver> peer;
  std::string session;
};

TEST(FileTransferReceiverTest, IdentityAndSetupText) {
  auto executor = std::make_shared<vexa::v1::Executor>("Id");
  FileTransferReceiver service(executor);
  EXPECT_EQ(service.GetId(), "file_transfer.receiver");
  EXPECT_EQ(service.GetPartnerId(), "file_transfer.sender");
  EXPECT_EQ(service.GetFeatures(), (Strings{"independent_session_pipe", "crypto", "stream_split", "udc"}));
  EXPECT_TRUE(service.GetConfigInfo().is_null());
  EXPECT_EQ(service.GetVersionName(), "R.1.13.2-5a9708");
  EXPECT_STREQ(kDefaultSaveDir, ".");

  Both both;
  // The client's launch request carries our receiver's set-up text.
  json text;
  for (const auto& m : both.peer->Received(0)) {
    if (m.id == 4 && m.content.is_object() && m.content.contains("file_transfer.sender")) {
      text = json::parse(m.content["file_transfer.sender"].get<std::string>());
    }
  }
  ASSERT_TRUE(text.is_object()) << text;
  EXPECT_EQ(text.size(), 2u);
  EXPECT_TRUE(text["dataPid"].is_number_unsigned());
  EXPECT_TRUE(text["messagePipeId"].is_number_unsigned());
  EXPECT_EQ(LogCount("create udc file receiver pipeline succeed, pid:" + std::to_string(text["dataPid"].get<uint32_t>())),
            1u);
}

TEST(FileTransferReceiverTest, FilesBothWaysArriveIdentical) {
  Both both;
  const std::string big = both.File("big.bin", 5 * 1024 * 1024);
  const std::string empty = both.File("empty.bin", 0);
  const std::string even = both.File("even.bin", 81920);
  // Client sends: the host's receiver accepts into its directory.
  both.sender->SendFiles(both.session, {big, empty, even});
  // Client receives: the host's sender offers, our receiver accepts.
  both.host->Sender().SendFiles(kClient, {big, empty, even});
  ASSERT_TRUE(both.sender_events->WaitForText("finished", 60s)) << ::testing::PrintToString(both.sender_events->Texts());
  ASSERT_TRUE(both.receiver_events->WaitForText("finished", 60s))
      << ::testing::PrintToString(both.receiver_events->Texts());
  for (const auto& dir : {both.host_dir.path(), both.client_dir.path()}) {
    SCOPED_TRACE(dir);
    EXPECT_EQ(Listing(dir), (Strings{"big.bin", "empty.bin", "even.bin"}));
    for (const auto& path : {big, empty, even}) {
      const std::string copy = dir + "/" + path.substr(path.find_last_of('/') + 1);
      EXPECT_TRUE(Same(path, copy)) << copy;
    }
  }
  EXPECT_EQ(both.receiver_events->Texts(),
            (Strings{"offer:" + big + "/5242880," + empty + "/0," + even + "/81920", "started", "big.bin:Transfering",
                     "big.bin:Md5Checking", "big.bin:Succeed", "empty.bin:Transfering", "empty.bin:Md5Checking",
                     "empty.bin:Succeed", "even.bin:Transfering", "even.bin:Md5Checking", "even.bin:Succeed",
                     "finished"}));
  for (const auto& e : both.receiver_events->Events()) {
    EXPECT_EQ(e.thread.rfind("VexaExternal", 0), 0u) << e.thread;
    if (e.text == "big.bin:Transfering") { EXPECT_EQ(e.save_path, both.client_dir.path() + "/big.bin.temp"); }
    if (e.text == "big.bin:Succeed") { EXPECT_EQ(e.save_path, both.client_dir.path() + "/big.bin"); }
  }
  const auto progress = both.receiver_events->Progress(big);
  ASSERT_GE(progress.size(), 2u);
  EXPECT_EQ(progress.front(), 0.0);
  EXPECT_EQ(progress.back(), 1.0);
  // The digest that went in message 200 is md5sum's.
  EXPECT_EQ(LogCount("receive source md5:" + Md5sum(big) + ", filepath:" + big), 2u);
}

TEST(FileTransferReceiverTest, OfferAndAnswers) {
  Both both;
  both.receiver_events->SetAutoAccept(false);
  const std::string a = both.File("a", 5);
  const std::string b = both.File("b", 0);
  both.host->Sender().SendFiles(kClient, {a, b});
  ASSERT_TRUE(both.receiver_events->WaitForCount(1));
  EXPECT_EQ(both.receiver_events->Texts()[0], "offer:" + a + "/5," + b + "/0");

  // A second offer while this one awaits its answer gets none.
  both.host->Sender().SendFiles(kClient, {a});
  both.receiver->Accept(both.session, {b});
  const json answer = {{"accept_files", {{{"accepted", true}, {"filepath", b}}}}};
  EXPECT_EQ(SentCount(json{{"content", answer}, {"id", 100}, {"idDesc", "[FILE_TRANSFER]AcceptConfirmed"}}.dump()),
            1u);
  ASSERT_TRUE(both.receiver_events->WaitForText("finished"));
  EXPECT_TRUE(both.host->SenderEvents().WaitForText("accept:b"));
  EXPECT_EQ(both.host->SenderEvents().Texts().front(), "accept:b");
  // A second Accept sends a second 100 and nothing else.
  both.receiver->Accept(both.session, {b});
  EXPECT_EQ(SentCount("\"idDesc\":\"[FILE_TRANSFER]AcceptConfirmed\""), 2u);
  both.receiver->Accept("nobody", {b});
  EXPECT_EQ(LogCount("No session nobody found"), 1u);
  EXPECT_EQ(Listing(both.client_dir.path()), Strings{"b"});
}

TEST(FileTransferReceiverTest, CancelsAndClose) {
  struct Case {
    const char* name;
    bool client_cancels;  // else the host's receiver cancels
  };
  for (const Case& c : {Case{"the peer cancels the client's file", false}, Case{"the client cancels", true}}) {
    SCOPED_TRACE(c.name);
    Both both;
    both.host->ReceiverEvents().SetAutoAccept(true);
    const std::string big = both.File("big.bin", 20 * 1024 * 1024);
    if (c.client_cancels) {
      // The host sends; our receiver takes it and cancels once it runs.
      both.host->Sender().SendFiles(kClient, {big});
      ASSERT_TRUE(both.receiver_events->WaitForText("big.bin:Transfering"));
      both.receiver->Cancel(both.session, {big});
      EXPECT_TRUE(both.host->SenderEvents().WaitForText("big.bin:error 9"));
      EXPECT_TRUE(both.receiver_events->WaitForText("finished"));
      EXPECT_TRUE(Listing(both.client_dir.path()).empty());
    } else {
      both.sender->SendFiles(both.session, {big});
      ASSERT_TRUE(both.host->ReceiverEvents().WaitForText("big.bin:Transfering"));
      both.host->Receiver().Cancel(kClient, {big});
      EXPECT_TRUE(both.sender_events->WaitForText("big.bin:error 9"));
    }
  }

  // Close during a transfer: each side reports the unfinished file.
  Both both;
  const std::string big = both.File("big.bin", 20 * 1024 * 1024);
  both.host->Sender().SendFiles(kClient, {big});
  ASSERT_TRUE(both.receiver_events->WaitForText("big.bin:Transfering"));
  both.vexa->CloseSession(both.session);
  EXPECT_TRUE(both.receiver_events->WaitForText("big.bin:error 12"));
  EXPECT_TRUE(both.receiver_events->WaitForText("finished"));
  const json error = {{"content", {{"errorCode", 12}, {"filepath", big}}}, {"id", 202}, {"idDesc", "[FILE_TRANSFER]Error"}};
  EXPECT_EQ(SentCount(error.dump()), 1u);
  EXPECT_TRUE(testsupport::WaitFor([&] { return Listing(both.client_dir.path()).empty(); }, 5s));
}

TEST(FileTransferReceiverTest, SaveDirAndNullListener) {
  Both both;
  testsupport::TempDir other("ft-other");
  both.receiver_events->SetAutoAccept(false);
  const std::string a = both.File("a", 10);
  both.host->Sender().SendFiles(kClient, {a});
  ASSERT_TRUE(both.receiver_events->WaitForCount(1));
  const size_t lines = LogCount("set save dir:[" + other.path() + "]");
  both.receiver->SetSaveDir(other.path());
  EXPECT_EQ(LogCount("set save dir:[" + other.path() + "]"), lines + 2);
  both.receiver->Accept(both.session, {a});
  ASSERT_TRUE(both.receiver_events->WaitForText("finished"));
  EXPECT_EQ(Listing(other.path()), Strings{"a"});
  // The host's task ends after ours; a second offer goes out once it has.
  ASSERT_TRUE(both.host->SenderEvents().WaitForText("finished"));

  both.receiver->SetListener(nullptr);
  const size_t nulls = LogCount("listener is null!");
  both.host->Sender().SendFiles(kClient, {a});
  EXPECT_TRUE(testsupport::WaitFor([&] { return LogCount("listener is null!") > nulls; }, 10s));
  EXPECT_EQ(SentCount("\"idDesc\":\"[FILE_TRANSFER]AcceptConfirmed\""), 1u);
}

}  // namespace

namespace {

using testpeer::FileTransferEnd;
using testpeer::OfferedFile;
using testpeer::SendOptions;

// Our receiver (or a capturing service) in the client's facade; the scripted
// end sends.
struct EndSends {
  explicit EndSends(const Strings& features, bool capture = false) {
    vexa::v1::Config::SetBindIp("127.0.0.1");
    EXPECT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
    vexa = std::make_unique<vexa::v1::Vexa>(kClient);
    if (capture) {
      capturer = std::make_shared<CaptureService>(kReceiverServiceId, kSenderServiceId);
      vexa->AddService(capturer);
    } else {
      receiver = std::make_shared<FileTransferReceiver>(vexa->GetExecutor());
      events = std::make_shared<ReceiverRecorder>(receiver);
      receiver->SetListener(events);
      receiver->SetSaveDir(save.path());
      vexa->AddService(receiver);
    }
    end = std::make_shared<FileTransferEnd>(features, "", FileTransferEnd::Role::kSender);
    ReceiverConfig config;
    config.services = {end};
    peer = std::make_unique<TestReceiver>(config);
    EXPECT_TRUE(peer->Start());
    auto done = std::make_shared<std::promise<std::pair<std::string, std::error_code>>>();
    EXPECT_TRUE(vexa->Connect(peer->Ip(), peer->Port(),
                              [done](const std::string& id, std::error_code ec) { done->set_value({id, ec}); }));
    auto future = done->get_future();
    if (future.wait_for(30s) == std::future_status::ready) session = future.get().first;
    EXPECT_EQ(session, kSession);
  }
  ~EndSends() {
    vexa.reset();
    receiver.reset();
    peer.reset();
  }
  std::string File(const std::string& name, size_t size) {
    const std::string path = files.path() + "/" + name;
    std::string data(size, '\0');
    std::mt19937 rng(static_cast<uint32_t>(size) + 11);
    for (auto& ch : data) ch = static_cast<char>(rng());
    std::ofstream(path, std::ios::binary) << data;
    return path;
  }
  void OnCore(const std::function<void()>& f) { vexa->GetExecutor()->Exec("test", f); }

  testsupport::TempDir files{"ft-end-files"};
  testsupport::TempDir save{"ft-save"};
  std::unique_ptr<vexa::v1::Vexa> vexa;
  std::shared_ptr<FileTransferReceiver> receiver;
  std::shared_ptr<ReceiverRecorder> events;
  std::shared_ptr<CaptureService> capturer;
  std::shared_ptr<FileTransferEnd> end;
  std::unique_ptr<TestReceiver> peer;
  std::string session;
};

TEST(FileTransferReceiverTest, FilesFromTheEndOverEveryLine) {
  for (const Strings& features : {kUdc, kTcpBoth, kTcpPlain, kTcpIndependent}) {
    SCOPED_TRACE(::testing::PrintToString(features));
    EndSends rig(features);
    const std::string big = rig.File("big.bin", 5 * 1024 * 1024);
    const std::string empty = rig.File("empty.bin", 0);
    const std::string even = rig.File("even.bin", 81920);
    rig.end->SetAutoSend(true);
    rig.end->Offer({{big, 5 * 1024 * 1024, 1, {}}, {empty, 0, 2, {}}, {even, 81920, 3, {}}});
    ASSERT_TRUE(rig.events->WaitForText("finished", 60s)) << ::testing::PrintToString(rig.events->Texts());
    EXPECT_EQ(Listing(rig.save.path()), (Strings{"big.bin", "empty.bin", "even.bin"}));
    for (const auto& path : {big, empty, even}) {
      const std::string name = path.substr(path.find_last_of('/') + 1);
      EXPECT_TRUE(Same(path, rig.save.path() + "/" + name)) << name;
      EXPECT_EQ(LogCount("receive source md5:" + Md5sum(path) + ", filepath:" + path), 1u) << name;
    }
    EXPECT_EQ(rig.end->MessagesOf(203).size(), 3u);
    // Our session-id packet reaches the peer unless the line is independent.
    size_t ids = 0;
    for (const auto& p : rig.end->Packets()) {
      if (p.type == 0) {
        ++ids;
        EXPECT_EQ(p.session_id, kClient);
      }
    }
    const bool tcp = features != kUdc;
    EXPECT_EQ(ids, tcp && features != kTcpIndependent ? 1u : 0u);
  }
}

TEST(FileTransferReceiverTest, SendersMistakes) {
  struct Case {
    const char* name;
    uint64_t announced;  // 0: the real size
    SendOptions options;
    const char* event;  // the one error, "" for none
  };
  const std::vector<Case> cases = {
      {"lower-case digest", 0, SendOptions{true, 0, 0, 0}, "f.bin:error 5"},
      {"last slice short of the size", 100001, SendOptions{}, "f.bin:error 4"},
      {"slices past the size", 0, SendOptions{false, 3, 0, 0}, "f.bin:error 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EndSends rig(kTcpBoth);
    const std::string f = rig.File("f.bin", 100000);
    rig.end->SetAutoSend(true, c.options);
    rig.end->Offer({{f, c.announced ? c.announced : 100000, 7, {}}});
    ASSERT_TRUE(rig.events->WaitForText("finished", 30s)) << ::testing::PrintToString(rig.events->Texts());
    Strings errors;
    for (const auto& t : rig.events->Texts()) {
      if (t.find(":error ") != std::string::npos) errors.push_back(t);
    }
    EXPECT_EQ(errors, Strings{c.event});
    ASSERT_TRUE(rig.end->WaitForMessages(202));
    EXPECT_EQ(rig.end->MessagesOf(202).size(), 1u);
    EXPECT_TRUE(Listing(rig.save.path()).empty());
  }
  // Unknown fids and unknown types are dropped: the file never completes.
  for (const SendOptions& options : {SendOptions{false, 0, 0, 999}, SendOptions{false, 0, 3, 0}}) {
    EndSends rig(kTcpBoth);
    const std::string f = rig.File("f.bin", 1000);
    const std::string waiting = "wait another md5; file_info_.md5.empty():false, cache_file_md5_.empty():true";
    const size_t digests = LogCount("receive source md5:");
    const size_t waits = LogCount(waiting);
    rig.end->SetAutoSend(true, options);
    rig.end->Offer({{f, 1000, 7, {}}});
    ASSERT_TRUE(rig.events->WaitForText("started"));
    ASSERT_TRUE(testsupport::WaitFor([&] { return LogCount("receive source md5:") > digests; }, 10s));
    // Its digest came, its bytes did not: it waits in Transfering or before.
    EXPECT_TRUE(rig.end->MessagesOf(202).empty());
    EXPECT_TRUE(rig.end->MessagesOf(203).empty());
    EXPECT_EQ(LogCount(waiting), waits + 1);
  }
}

// Two files of one name whose slices the peer interleaves each keep their
// own cache file and arrive intact.
TEST(FileTransferReceiverTest, InterleavedFilesOfOneNameArriveIntact) {
  for (const Strings& features : {kUdc, kTcpBoth}) {
    SCOPED_TRACE(::testing::PrintToString(features));
    EndSends rig(features);
    fs::create_directories(rig.files.path() + "/a");
    fs::create_directories(rig.files.path() + "/b");
    const std::string one = rig.File("a/x.bin", 130000);
    const std::string two = rig.File("b/x.bin", 90000);
    SendOptions options;
    options.interleave = true;
    rig.end->SetAutoSend(true, options);
    rig.end->Offer({{one, 130000, 1, {}}, {two, 90000, 2, {}}});
    ASSERT_TRUE(rig.events->WaitForText("finished", 30s)) << ::testing::PrintToString(rig.events->Texts());
    ASSERT_TRUE(rig.end->WaitForMessages(203, 2));
    EXPECT_TRUE(rig.end->MessagesOf(202).empty());
    EXPECT_EQ(Listing(rig.save.path()), (Strings{"x(1).bin", "x.bin"}));
    const std::string first = rig.save.path() + "/x.bin";
    const std::string second = rig.save.path() + "/x(1).bin";
    EXPECT_TRUE((Same(one, first) && Same(two, second)) || (Same(two, first) && Same(one, second)));
  }
}

// One slice put on the line byte by byte. On a UDC pipe the header's length
// counts the queue-size byte that the pipe's head takes off above the
// file-packet node; a TCP line has no such byte. A unit framed for the other
// kind comes out a byte short or long, which the size check catches.
TEST(FileTransferReceiverTest, SliceBytesFromTheWire) {
  using Bytes = std::vector<uint8_t>;
  struct Case {
    const char* name;
    Strings features;
    std::string content;
    Bytes wire;  // fid 7, type 2
    const char* error;  // "" when the file arrives
  };
  const std::vector<Case> cases = {
      {"tcp", kTcpIndependent, "ABCDE",
       {0x00, 0x71, 0x00, 0x07, 0x02, 0x00, 0x00, 0x05, 0, 0, 0, 0, 0, 0, 0, 0, 'A', 'B', 'C', 'D', 'E'}, ""},
      {"udc", {"udc"}, "ABCDE",
       {0x00, 0x71, 0x00, 0x07, 0x02, 0x00, 0x00, 0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 'A', 'B', 'C', 'D', 'E'}, ""},
      {"udc, empty file", {"udc"}, "", {0x00, 0x71, 0x00, 0x07, 0x02, 0x00, 0x00, 0x01, 0, 0, 0, 0, 0, 0, 0, 0, 0x03}, ""},
      {"udc, length without the queue byte", {"udc"}, "ABCDE",
       {0x00, 0x71, 0x00, 0x07, 0x02, 0x00, 0x00, 0x05, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 'A', 'B', 'C', 'D', 'E'},
       "f.bin:error 4"},
      {"tcp, a udc unit", kTcpIndependent, "ABCDE",
       {0x00, 0x71, 0x00, 0x07, 0x02, 0x00, 0x00, 0x06, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 'A', 'B', 'C', 'D', 'E'},
       "f.bin:error 4"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EndSends rig(c.features);
    const std::string f = rig.files.path() + "/f.bin";
    std::ofstream(f, std::ios::binary) << c.content;
    rig.end->Offer({{f, c.content.size(), 7, {}}});
    ASSERT_TRUE(rig.end->WaitForMessages(100));
    rig.end->SendWire(c.wire);
    rig.end->SendControl(200, json{{"filepath", f}, {"sourceMd5", Md5sum(f)}});
    ASSERT_TRUE(rig.events->WaitForText("finished", 30s)) << ::testing::PrintToString(rig.events->Texts());
    Strings errors;
    for (const auto& t : rig.events->Texts()) {
      if (t.find(":error ") != std::string::npos) errors.push_back(t);
    }
    if (*c.error) {
      EXPECT_EQ(errors, Strings{c.error});
      EXPECT_TRUE(Listing(rig.save.path()).empty());
    } else {
      EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
      EXPECT_TRUE(rig.end->WaitForMessages(203));
      EXPECT_EQ(Listing(rig.save.path()), Strings{"f.bin"});
      EXPECT_TRUE(Same(f, rig.save.path() + "/f.bin"));
    }
  }
}

// An empty answer goes as an empty list and ends the request.
TEST(FileTransferReceiverTest, EmptyAcceptSendsEmptyList) {
  EndSends rig(kUdc);
  rig.events->SetAutoAccept(false);
  const std::string f = rig.File("f.bin", 10);
  rig.end->Offer({{f, 10, 3, {}}});
  ASSERT_TRUE(rig.events->WaitForCount(1));
  rig.receiver->Accept(rig.session, {});
  const json sent = {{"content", {{"accept_files", json::array()}}}, {"id", 100},
                     {"idDesc", "[FILE_TRANSFER]AcceptConfirmed"}};
  EXPECT_EQ(SentCount(sent.dump()), 1u);
  ASSERT_TRUE(rig.end->WaitForMessages(100));
  EXPECT_EQ(rig.end->MessagesOf(100).front(), json({{"accept_files", json::array()}}));
  ASSERT_TRUE(rig.events->WaitForText("started"));
  // Nothing was accepted, so the request is over: a new offer is taken.
  rig.end->Offer({{f, 10, 4, {}}});
  EXPECT_TRUE(testsupport::WaitFor([&] { return rig.events->Texts().back() == "offer:" + f + "/10"; }, 10s))
      << ::testing::PrintToString(rig.events->Texts());
}

// A session closed while the offer awaits its answer reports nothing.
TEST(FileTransferReceiverTest, CloseBeforeTheAnswerReportsNothing) {
  EndSends rig(kUdc);
  rig.events->SetAutoAccept(false);
  const std::string f = rig.File("f.bin", 1000);
  rig.end->Offer({{f, 1000, 3, {}}});
  ASSERT_TRUE(rig.events->WaitForCount(1));
  const size_t errors = SentCount("\"id\":202");
  rig.vexa->CloseSession(rig.session);
  rig.OnCore([] {});
  EXPECT_FALSE(testsupport::WaitFor([&] { return rig.events->Texts().size() > 1; }, 1s));
  EXPECT_EQ(rig.events->Texts(), Strings{"offer:" + f + "/1000"});
  EXPECT_EQ(SentCount("\"id\":202"), errors);
  EXPECT_TRUE(Listing(rig.save.path()).empty());
  // The session is gone: an answer now finds none.
  const size_t missing = LogCount("No session " + rig.session + " found");
  rig.receiver->Accept(rig.session, {f});
  EXPECT_EQ(LogCount("No session " + rig.session + " found"), missing + 1);
}

TEST(FileTransferReceiverTest, OffersCancelsAndErrorsFromThePeer) {
  EndSends rig(kUdc);
  rig.events->SetAutoAccept(false);
  const auto offer = [](const Strings& paths) {
    json list = json::array();
    uint16_t fid = 1;
    for (const auto& p : paths) list.push_back({{"fid", fid++}, {"filepath", p}, {"size", 10}});
    return json{{"fileinfos", list}};
  };
  struct Step {
    uint32_t id;
    json content;
    Strings events;  // what the listener has heard after the step
    const char* line;  // a line the step logs, or ""
  };
  const std::vector<Step> steps = {
      {1, json{{"fileinfos", json::array()}}, {}, ""},
      {1, json{{"fileinfos", {{{"fid", 1}, {"filepath", "a"}, {"size", 1}}, {{"fid", 2}, {"filepath", "b"}}}}}, {},
       "OnAcceptRequest: bad message content "},
      {1, offer({"a", "b"}), {"offer:a/10,b/10"}, ""},
      {1, offer({"z"}), {"offer:a/10,b/10"}, "a receiving task already exists, ignore!"},
      {201, json{{"filepaths", {"a"}}}, {"offer:a/10,b/10", "a:error 9"}, ""},
      {202, json{{"filepath", "b"}}, {"offer:a/10,b/10", "a:error 9", "b:error 255"}, "bad message content "},
      {1, offer({"c"}), {"offer:a/10,b/10", "a:error 9", "b:error 255", "offer:c/10"}, ""},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.content.dump());
    const size_t lines = *step.line ? LogCount(step.line) : 0;
    const size_t delivered = LogCount("Recv: ");
    rig.end->SendControl(step.id, step.content);
    ASSERT_TRUE(testsupport::WaitFor([&] { return LogCount("Recv: ") > delivered; }, 10s));
    if (*step.line) { EXPECT_TRUE(testsupport::WaitFor([&] { return LogCount(step.line) == lines + 1; }, 10s)); }
    EXPECT_TRUE(testsupport::WaitFor([&] { return rig.events->Texts().size() >= step.events.size(); }, 10s));
    rig.OnCore([] {});
    EXPECT_EQ(rig.events->Texts(), step.events);
  }
  // Nothing was ever answered.
  EXPECT_TRUE(rig.end->MessagesOf(100).empty());
}

TEST(ReceiverPipelineTest, TcpLineDeliversSlicesOnly) {
  for (const Strings& features : {kTcpPlain, kTcpIndependent}) {
    EndSends rig(features, true);
    std::unique_ptr<TcpReceiverPipeline> pipeline;
    std::mutex mutex;
    std::vector<std::pair<int, size_t>> got;  // type, size
    bool ok = false;
    rig.OnCore([&] {
      pipeline = std::make_unique<TcpReceiverPipeline>();
      pipeline->Init(rig.capturer->Context());
      ok = pipeline->Setup(rig.capturer->Config());
      pipeline->StartRecv([&](std::vector<uint8_t>&& bytes, FileId fid, FilePacket::PacketType type) {
        EXPECT_EQ(fid, 5);
        std::lock_guard<std::mutex> lock(mutex);
        got.emplace_back(type, bytes.size());
      });
    });
    ASSERT_TRUE(ok);
    rig.end->SendData(0, 0, {'p', 'e', 'e', 'r'});
    rig.end->SendData(5, 1, std::vector<uint8_t>(40960, 1));
    rig.end->SendData(5, 3, std::vector<uint8_t>(10, 3));
    rig.end->SendData(5, 2, {});
    ASSERT_TRUE(testsupport::WaitFor([&] {
      std::lock_guard<std::mutex> lock(mutex);
      return got.size() >= 2;
    }, 10s));
    rig.OnCore([] {});
    {
      std::lock_guard<std::mutex> lock(mutex);
      EXPECT_EQ(got, (std::vector<std::pair<int, size_t>>{{1, 40960}, {2, 0}}));
    }
    if (features == kTcpPlain) {
      ASSERT_TRUE(rig.end->WaitForPackets(1));
      EXPECT_EQ(rig.end->Packets()[0].type, 0);
      EXPECT_EQ(rig.end->Packets()[0].session_id, kClient);
    }
    rig.OnCore([&] { pipeline.reset(); });
  }
}

TEST(ReceiverPipelineTest, TcpGateClosesAtElevenAndOpensAtTwo) {
  EndSends rig(kTcpIndependent, true);
  std::unique_ptr<TcpReceiverPipeline> pipeline;
  auto executor = rig.vexa->GetExecutor();
  std::shared_ptr<RecvState> state;
  const auto gate = [&] {
    return executor->Io("peek", [&] { return std::make_pair(state->recving_, state->resume_ != nullptr); });
  };
  // The first delivery holds Core until the test lets go; every delivery
  // notes the count and the gate as it finds them.
  std::mutex mutex;
  std::condition_variable cv;
  bool go = false;
  std::vector<std::pair<int, bool>> seen;  // pending, open
  int delivered = 0;
  rig.OnCore([&] {
    pipeline = std::make_unique<TcpReceiverPipeline>();
    pipeline->Init(rig.capturer->Context());
    ASSERT_TRUE(pipeline->Setup(rig.capturer->Config()));
    state = pipeline->RecvStateForTest();
    pipeline->StartRecv([&](std::vector<uint8_t>&&, FileId, FilePacket::PacketType) {
      const int pending = pipeline->PendingForTest();
      const bool open = gate().first;
      std::unique_lock<std::mutex> lock(mutex);
      cv.wait(lock, [&] { return go; });
      seen.emplace_back(pending, open);
      ++delivered;
    });
  });
  constexpr int kPackets = 16;
  for (int i = 0; i < kPackets - 2; ++i) {
    rig.end->SendData(9, 1, std::vector<uint8_t>(100, static_cast<uint8_t>(i)));
  }
  ASSERT_TRUE(testsupport::WaitFor([&] { return pipeline->PendingForTest() >= 11; }, 10s));
  ASSERT_TRUE(testsupport::WaitFor([&] { return !gate().first; }, 10s));
  // A read already under way completes with these; the next one is parked.
  for (int i = 0; i < 2; ++i) rig.end->SendData(9, 1, std::vector<uint8_t>(100, 0xEE));
  EXPECT_TRUE(testsupport::WaitFor([&] { auto g = gate(); return !g.first && g.second; }, 10s));
  {
    std::lock_guard<std::mutex> lock(mutex);
    go = true;
  }
  cv.notify_all();
  ASSERT_TRUE(testsupport::WaitFor([&] {
    std::lock_guard<std::mutex> lock(mutex);
    return delivered == kPackets;
  }, 10s));
  rig.OnCore([] {});
  // Closed from the first delivery down to 3 waiting, open from 2 on.
  size_t first_open = seen.size();
  for (size_t i = 1; i < seen.size(); ++i) {
    if (seen[i].second) {
      first_open = i;
      break;
    }
  }
  ASSERT_LT(first_open, seen.size()) << "the gate never opened";
  ASSERT_GE(first_open, 2u);
  EXPECT_EQ(seen[first_open - 1].first, 3);
  for (size_t i = 1; i < first_open; ++i) EXPECT_FALSE(seen[i].second) << i;
  for (size_t i = first_open; i < seen.size(); ++i) EXPECT_TRUE(seen[i].second) << i;
  // The parked read ran once the gate opened.
  EXPECT_EQ(gate(), std::make_pair(true, false));
  rig.OnCore([&] { pipeline.reset(); });
}

TEST(ReceiverPipelineTest, DestroyedTcpPipelineDropsQueuedDeliveries) {
  EndSends rig(kTcpIndependent, true);
  auto pipeline = std::make_shared<std::unique_ptr<TcpReceiverPipeline>>();
  auto delivered = std::make_shared<std::atomic<int>>(0);
  rig.OnCore([&] {
    *pipeline = std::make_unique<TcpReceiverPipeline>();
    (*pipeline)->Init(rig.capturer->Context());
    ASSERT_TRUE((*pipeline)->Setup(rig.capturer->Config()));
    (*pipeline)->StartRecv([delivered](std::vector<uint8_t>&&, FileId, FilePacket::PacketType) { ++*delivered; });
  });
  // Core is held while five slices queue behind the hold; then the pipeline goes.
  auto go = std::make_shared<std::promise<void>>();
  auto held = go->get_future().share();
  auto executor = rig.vexa->GetExecutor();
  executor->Post("hold", nullptr, [held, pipeline] {
    held.wait();
    pipeline->reset();
  });
  for (int i = 0; i < 5; ++i) rig.end->SendData(9, 1, std::vector<uint8_t>(10, 1));
  EXPECT_TRUE(testsupport::WaitFor([&] { return (*pipeline)->PendingForTest() == 5; }, 10s));
  go->set_value();
  rig.OnCore([] {});
  rig.OnCore([] {});
  EXPECT_EQ(delivered->load(), 0);
}

TEST(ReceiverPipelineTest, UdcPipelineSetup) {
  EndSends rig(kUdc, true);
  bool any = false;
  rig.OnCore([&] {
    UdcReceiverPipeline pipeline;
    const json init = pipeline.Init(rig.capturer->Context());
    EXPECT_TRUE(init.contains("dataPid"));
    any = pipeline.Setup(json("anything"));
  });
  EXPECT_TRUE(any);
  const auto context = rig.capturer->Context();
  rig.vexa->CloseSession(rig.session);
  ASSERT_TRUE(testsupport::WaitFor([&] { return rig.vexa->GetAllSessions().empty(); }, 10s));
  rig.OnCore([&] {
    UdcReceiverPipeline pipeline;
    EXPECT_FALSE(pipeline.Init(context).contains("dataPid"));
    EXPECT_FALSE(pipeline.Setup(json::object()));
  });
}

}  // namespace
