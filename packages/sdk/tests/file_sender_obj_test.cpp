// The file-sending feature through the SDK facade against our own
// file-transfer receiver hosted on the test receiver.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "orrin/controller/controller.h"
#include "orrin/listener/code_verify_client_listener.h"
#include "orrin/listener/file_sender_listener.h"
#include "orrin/manager/code_verify_client_manager.h"
#include "orrin/manager/file_sender_manager.h"
#include "orrin/object/file_sender_obj.h"
#include "orrin/orrin.h"
#include "orrin/orrin_test_hooks.h"
#include "orrin_test_support.h"
#include "receiver/file_transfer_host.h"
#include "receiver/test_receiver.h"
#include "testsupport/log_file.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"
#include "vexa/base/config.h"
#include "vexa/protocol/vexa.h"

namespace {

using namespace std::chrono_literals;
using orrin_test::LogCount;
using orrin_test::RecordingConnectListener;
using testsupport::WaitFor;
using Strings = std::vector<std::string>;

struct Call {
  std::string name;  // started, stopped, accept, state, error, progress
  std::string path;
  double value = 0;
  Strings paths;
};

class RecordingSenderListener : public kvs::IFileSenderListener {
 public:
  void OnInitSuccess(std::shared_ptr<kvs::FileSenderManager> m) override {
    manager = std::move(m);
    init_thread = std::this_thread::get_id();
  }
  void OnStarted() override { Add({"started", "", 0, {}}); }
  void OnStopped() override { Add({"stopped", "", 0, {}}); }
  void OnAcceptConfirmed(const Strings& paths) override { Add({"accept", "", 0, paths}); }
  void OnProgressUpdated(const std::string& path, double progress) override { Add({"progress", path, progress, {}}); }
  void OnStateChanged(const std::string& path, kvs::utils::TransferState state) override {
    Add({"state", path, static_cast<double>(state), {}});
  }
  void OnError(const std::string& path, int code) override { Add({"error", path, static_cast<double>(code), {}}); }

  std::vector<Call> Calls(const std::string& name, const std::string& path = "") const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<Call> out;
    for (const auto& c : calls_) {
      if (c.name == name && (path.empty() || c.path == path)) out.push_back(c);
    }
    return out;
  }
  size_t Total() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_.size();
  }
  bool WaitFor(const std::string& name, size_t count = 1) const {
    return testsupport::WaitFor([&] { return Calls(name).size() >= count; }, 60s);
  }

  std::shared_ptr<kvs::FileSenderManager> manager;
  std::thread::id init_thread;

 private:
  void Add(Call call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(call));
  }
  mutable std::mutex mutex_;
  std::vector<Call> calls_;
};

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Base(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

class FileSenderObjTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vexa::v1::Config::SetBindIp("127.0.0.1");
    ASSERT_TRUE(vexa::v1::Config::SetPortRange({0, 0}));
    orrin_ = std::make_unique<kvs::Orrin>("client-uuid", 0);
    orrin_->SetListener(connect_);
    orrin_->EnableDriverAutoInstall(false);
    orrin_->AddFunction(listener_);
    ASSERT_TRUE(listener_->manager);
    manager_ = listener_->manager;
  }
  void TearDown() override {
    kvs::gEndVexa = false;
    orrin_.reset();
    receivers_.clear();
    hosts_.clear();
  }

  // A receiver hosting our file-transfer services, accepting into a
  // directory of its own; connected.
  testpeer::HostFileTransfer& Connect(const std::string& ip = "127.0.0.1", const std::string& uuid = "receiver-uuid") {
    dirs_.push_back(std::make_unique<testsupport::TempDir>("sdk-fs-host"));
    hosts_.push_back(std::make_unique<testpeer::HostFileTransfer>(dirs_.back()->path()));
    testpeer::ReceiverConfig config;
    config.listen_ip = ip;
    config.uuid = uuid;
    hosts_.back()->AddTo(config);
    ConnectTo(config);
    return *hosts_.back();
  }
  void ConnectTo(const testpeer::ReceiverConfig& config) {
    receivers_.push_back(std::make_unique<testpeer::TestReceiver>(config));
    ASSERT_TRUE(receivers_.back()->Start());
    const size_t before = connect_->Count("connected");
    ASSERT_TRUE(orrin_->Connect(config.listen_ip, receivers_.back()->Port()));
    ASSERT_TRUE(connect_->WaitFor("connected", before + 1, 30s));
    ASSERT_EQ(connect_->Events("connected")[before].value, 0);
  }

  std::string File(const std::string& name, size_t size) {
    const std::string path = files_.path() + "/" + name;
    std::string data(size, '\0');
    std::mt19937 rng(static_cast<uint32_t>(size) + 7);
    for (auto& ch : data) ch = static_cast<char>(rng());
    std::ofstream(path, std::ios::binary) << data;
    return path;
  }

  testsupport::TempDir files_{"sdk-fs-files"};
  std::vector<std::unique_ptr<testsupport::TempDir>> dirs_;
  std::shared_ptr<RecordingConnectListener> connect_ = std::make_shared<RecordingConnectListener>();
  std::shared_ptr<RecordingSenderListener> listener_ = std::make_shared<RecordingSenderListener>();
  std::shared_ptr<kvs::FileSenderManager> manager_;
  std::vector<std::unique_ptr<testpeer::HostFileTransfer>> hosts_;
  std::vector<std::unique_ptr<testpeer::TestReceiver>> receivers_;
  std::unique_ptr<kvs::Orrin> orrin_;
};

TEST_F(FileSenderObjTest, SendsFilesThatArriveIdentical) {
  EXPECT_EQ(listener_->init_thread, std::this_thread::get_id());
  Connect();
  EXPECT_TRUE(manager_->IsReceiverSupport());
  const std::string big = File("big.bin", 5 * 1024 * 1024);
  const std::string empty = File("empty.bin", 0);
  const size_t transfering = LogCount("FileTransfer OnStateChanged to Transfering, session id: receiver-uuid");
  const size_t checking = LogCount("FileTransfer OnStateChanged to Md5Checking, session id: receiver-uuid");
  const size_t succeed = LogCount("FileTransfer OnStateChanged to Succeed, session id: receiver-uuid");
  manager_->SendFiles({big, empty});
  ASSERT_TRUE(listener_->WaitFor("stopped"));

  for (const auto& path : {big, empty}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(ReadAll(dirs_[0]->path() + "/" + Base(path)), ReadAll(path));
    std::vector<double> states;
    for (const auto& c : listener_->Calls("state", path)) states.push_back(c.value);
    EXPECT_EQ(states, (std::vector<double>{1, 2, 3}));
    const auto progress = listener_->Calls("progress", path);
    ASSERT_FALSE(progress.empty());
    EXPECT_DOUBLE_EQ(progress.back().value, 1.0);
  }
  const auto accepted = listener_->Calls("accept");
  ASSERT_EQ(accepted.size(), 1u);
  EXPECT_EQ(accepted[0].paths, (Strings{big, empty}));
  EXPECT_EQ(listener_->Calls("started").size(), 1u);
  EXPECT_TRUE(listener_->Calls("error").empty());
  EXPECT_EQ(LogCount("FileTransfer OnStateChanged to Transfering, session id: receiver-uuid"), transfering + 2);
  EXPECT_EQ(LogCount("FileTransfer OnStateChanged to Md5Checking, session id: receiver-uuid"), checking + 2);
  EXPECT_EQ(LogCount("FileTransfer OnStateChanged to Succeed, session id: receiver-uuid"), succeed + 2);
}

TEST_F(FileSenderObjTest, MissingPathAndRefusedFile) {
  auto& host = Connect();
  const std::string kept = File("kept.bin", 1000);
  const std::string refused = File("refused.bin", 2000);
  const std::string missing = files_.path() + "/missing.bin";
  // The missing file fails once its turn to be sent comes.
  host.ReceiverEvents().SetAutoAccept(true, Strings{kept, missing});
  const size_t errors = LogCount("FileTransfer error 1, session id: ");
  manager_->SendFiles({kept, missing, refused});
  ASSERT_TRUE(listener_->WaitFor("stopped"));
  const auto error = listener_->Calls("error");
  ASSERT_EQ(error.size(), 1u);
  EXPECT_EQ(error[0].path, missing);
  EXPECT_EQ(error[0].value, 1);
  EXPECT_EQ(LogCount("FileTransfer error 1, session id: "), errors + 1);
  const auto accepted = listener_->Calls("accept");
  ASSERT_EQ(accepted.size(), 1u);
  EXPECT_EQ(accepted[0].paths, (Strings{kept, missing}));
  EXPECT_EQ(ReadAll(dirs_[0]->path() + "/kept.bin"), ReadAll(kept));
  EXPECT_TRUE(listener_->Calls("state", refused).empty());
}

TEST_F(FileSenderObjTest, NoSupportWithoutTheReceiverEnd) {
  EXPECT_FALSE(manager_->IsReceiverSupport());  // no session
  testpeer::ReceiverConfig config;
  ConnectTo(config);
  EXPECT_FALSE(manager_->IsReceiverSupport());
}

TEST_F(FileSenderObjTest, TwoSessionsSendToTheFirstListed) {
  Connect("127.0.0.1", "receiver-1");
  Connect("127.0.0.2", "receiver-2");
  auto vexa = kvs::testing::GetVexa(*orrin_).lock();
  ASSERT_TRUE(vexa);
  const auto sessions = vexa->GetAllSessions();
  vexa.reset();
  ASSERT_EQ(sessions.size(), 2u);
  const size_t listed = sessions.front() == "receiver-1" ? 0 : 1;
  const std::string file = File("one.bin", 3000);
  manager_->SendFiles({file});
  ASSERT_TRUE(listener_->WaitFor("stopped"));
  EXPECT_EQ(ReadAll(dirs_[listed]->path() + "/one.bin"), ReadAll(file));
  EXPECT_FALSE(std::ifstream(dirs_[1 - listed]->path() + "/one.bin").good());
}

TEST_F(FileSenderObjTest, AfterShutdownBeganOnlyTheLinesAreWritten) {
  Connect();
  const std::string file = File("late.bin", 5000);
  const std::string missing = files_.path() + "/gone.bin";
  kvs::gEndVexa = true;
  const size_t finished = LogCount("sdk func trace in OnFinished");
  const size_t succeed = LogCount("FileTransfer OnStateChanged to Succeed, session id: receiver-uuid");
  const size_t errors = LogCount("FileTransfer error 1, session id: receiver-uuid");
  manager_->SendFiles({file, missing});
  ASSERT_TRUE(WaitFor([&] { return LogCount("sdk func trace in OnFinished") > finished; }, 60s));
  EXPECT_EQ(LogCount("FileTransfer OnStateChanged to Succeed, session id: receiver-uuid"), succeed + 1);
  EXPECT_EQ(LogCount("FileTransfer error 1, session id: receiver-uuid"), errors + 1);
  EXPECT_EQ(listener_->Total(), 0u);
  kvs::gEndVexa = false;
}

// A second SDK object made while the first still lives: releasing the first
// leaves the second's features reporting.
TEST_F(FileSenderObjTest, ASecondSdkObjectKeepsReportingAfterTheFirstIsReleased) {
  auto second_connect = std::make_shared<RecordingConnectListener>();
  auto second = std::make_shared<RecordingSenderListener>();
  auto orrin = std::make_unique<kvs::Orrin>("second-uuid", 0);
  orrin->SetListener(second_connect);
  orrin->EnableDriverAutoInstall(false);
  orrin->AddFunction(second);
  ASSERT_TRUE(second->manager);
  orrin_.reset();

  dirs_.push_back(std::make_unique<testsupport::TempDir>("sdk-fs-host"));
  hosts_.push_back(std::make_unique<testpeer::HostFileTransfer>(dirs_.back()->path()));
  testpeer::ReceiverConfig config;
  hosts_.back()->AddTo(config);
  receivers_.push_back(std::make_unique<testpeer::TestReceiver>(config));
  ASSERT_TRUE(receivers_.back()->Start());
  ASSERT_TRUE(orrin->Connect(config.listen_ip, receivers_.back()->Port()));
  ASSERT_TRUE(second_connect->WaitFor("connected", 1, 30s));
  ASSERT_EQ(second_connect->Events("connected")[0].value, 0);

  const std::string file = File("second.bin", 4000);
  second->manager->SendFiles({file});
  ASSERT_TRUE(second->WaitFor("stopped"));
  EXPECT_EQ(second->Calls("started").size(), 1u);
  EXPECT_EQ(ReadAll(dirs_.back()->path() + "/second.bin"), ReadAll(file));
  EXPECT_EQ(listener_->Total(), 0u);
  orrin.reset();
}

TEST_F(FileSenderObjTest, ManagerAfterTheSdkIsGoneDoesNothing) {
  Connect();
  ASSERT_TRUE(manager_->IsReceiverSupport());
  orrin_.reset();
  const size_t lines = LogCount("sdk func trace");
  EXPECT_FALSE(manager_->IsReceiverSupport());
  manager_->SendFiles({File("x.bin", 10)});
  manager_->Cancel({"x.bin"});
  EXPECT_EQ(LogCount("sdk func trace"), lines);
  EXPECT_EQ(listener_->Total(), 0u);
}

TEST(FileSenderObjInit, FacadeGoneAtInit) {
  auto vexa = std::make_shared<vexa::v1::Vexa>("gone");
  std::weak_ptr<vexa::v1::Vexa> weak = vexa;
  vexa.reset();
  auto listener = std::make_shared<RecordingSenderListener>();
  auto object = std::make_shared<kvs::FileSenderObj>();
  const size_t before = LogCount("InitFileTransferSender fail, vexa is nullptr");
  object->Init(listener, weak);
  EXPECT_EQ(LogCount("InitFileTransferSender fail, vexa is nullptr"), before + 1);
  kvs::FileSenderManager manager(object);
  EXPECT_FALSE(manager.IsReceiverSupport());
  manager.SendFiles({"/nonexistent"});
  manager.Cancel({"/nonexistent"});
  EXPECT_EQ(object->GetSessionId(), "");
  EXPECT_EQ(listener->Total(), 0u);
}

TEST(FileSenderObjInit, AListenerOfTwoKindsGetsBothFeatures) {
  struct Both : kvs::IFileSenderListener, kvs::ICodeVerifyClientListener {
    void OnStarted() override {}
    void OnStopped() override {}
    void OnEnabled(bool) override {}
    void OnDenied(kvs::utils::DeniedReasonCode) override {}
    void OnError(int) override {}
    void OnInitSuccess(std::shared_ptr<kvs::FileSenderManager> m) override { sender = std::move(m); }
    void OnAcceptConfirmed(const Strings&) override {}
    void OnProgressUpdated(const std::string&, double) override {}
    void OnStateChanged(const std::string&, kvs::utils::TransferState) override {}
    void OnError(const std::string&, int) override {}
    void OnInitSuccess(std::shared_ptr<kvs::CodeVerifyClientManager> m) override { verify = std::move(m); }
    void OnChecked(bool) override {}
    void OnTimeout() override {}
    std::shared_ptr<kvs::FileSenderManager> sender;
    std::shared_ptr<kvs::CodeVerifyClientManager> verify;
  };
  kvs::Orrin orrin("client-uuid", 0);
  auto both = std::make_shared<Both>();
  orrin.AddFunction(std::static_pointer_cast<kvs::IFileSenderListener>(both));
  EXPECT_TRUE(both->sender);
  EXPECT_TRUE(both->verify);
}

}  // namespace
