// Files from the receiver through the SDK facade: the receiver's hosted
// sender offers, the application accepts some into a directory of its
// choice; an object without a transport and events after shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "orrin/controller/controller.h"
#include "orrin/manager/file_receiver_manager.h"
#include "orrin/object/file_receiver_obj.h"
#include "orrin/orrin.h"
#include "orrin_test_support.h"
#include "receiver/file_transfer_host.h"
#include "receiver/test_receiver.h"
#include "testsupport/temp_dir.h"
#include "testsupport/wait.h"
#include "vexa/base/config.h"

namespace {

using namespace std::chrono_literals;
using orrin_test::LogCount;
using orrin_test::RecordingConnectListener;
namespace fs = std::filesystem;

class FileRecorder : public kvs::IFileReceiverListener, public orrin_test::Recorder {
 public:
  struct State {
    std::string path;
    int state = 0;
    std::string text;
  };
  void OnInitSuccess(std::shared_ptr<kvs::FileReceiverManager> m) override {
    manager = std::move(m);
    Add("init");
  }
  void OnStarted() override { Add("started"); }
  void OnStopped() override { Add("stopped"); }
  void OnAcceptRequest(const std::vector<kvs::utils::FileInfo>& files) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      offers_.push_back(files);
    }
    Add("offer", static_cast<int64_t>(files.size()));
  }
  void OnProgressUpdated(const std::string&, double) override { Add("progress"); }
  void OnStateChanged(const std::string& path, kvs::utils::TransferState state, const std::string& text) override {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      states_.push_back({path, static_cast<int>(state), text});
    }
    Add("state", static_cast<int>(state));
  }
  void OnError(const std::string&, int code) override { Add("file_error", code); }

  std::vector<std::vector<kvs::utils::FileInfo>> Offers() {
    std::lock_guard<std::mutex> lock(mutex_);
    return offers_;
  }
  std::vector<State> States() {
    std::lock_guard<std::mutex> lock(mutex_);
    return states_;
  }

  std::shared_ptr<kvs::FileReceiverManager> manager;

 private:
  std::mutex mutex_;
  std::vector<std::vector<kvs::utils::FileInfo>> offers_;
  std::vector<State> states_;
};

std::string MakeFile(const std::string& dir, const std::string& name, size_t size) {
  const std::string path = dir + "/" + name;
  std::string data(size, '\0');
  std::mt19937 rng(static_cast<uint32_t>(size) + 7);
  for (auto& ch : data) ch = static_cast<char>(rng());
  std::ofstream(path, std::ios::binary) << data;
  return path;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> Listing(const std::string& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class FileReceiverObjTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vexa::v1::Config::SetBindIp("127.0.0.1");
    host_ = std::make_unique<testpeer::HostFileTransfer>(host_dir_.path());
    testpeer::ReceiverConfig config;
    host_->AddTo(config);
    receiver_ = std::make_unique<testpeer::TestReceiver>(config);
    ASSERT_TRUE(receiver_->Start());
    orrin_ = std::make_unique<kvs::Orrin>("client-uuid", 0);
    orrin_->SetListener(connect_);
    orrin_->EnableDriverAutoInstall(false);
    orrin_->AddFunction(files_);
    ASSERT_TRUE(files_->manager);
    ASSERT_TRUE(orrin_->Connect(receiver_->Ip(), receiver_->Port()));
    ASSERT_TRUE(connect_->WaitFor("connected"));
    ASSERT_EQ(connect_->Events("connected")[0].value, 0);
  }
  void TearDown() override {
    orrin_.reset();
    receiver_.reset();
    host_.reset();
  }

  testsupport::TempDir source_{"sdk-ft-src"};
  testsupport::TempDir save_{"sdk-ft-save"};
  testsupport::TempDir host_dir_{"sdk-ft-host"};
  std::unique_ptr<testpeer::HostFileTransfer> host_;
  std::unique_ptr<testpeer::TestReceiver> receiver_;
  std::shared_ptr<RecordingConnectListener> connect_ = std::make_shared<RecordingConnectListener>();
  std::shared_ptr<FileRecorder> files_ = std::make_shared<FileRecorder>();
  std::unique_ptr<kvs::Orrin> orrin_;
};

TEST_F(FileReceiverObjTest, AcceptedFilesOfAnOfferArriveIdentical) {
  const std::string big = MakeFile(source_.path(), "big.bin", 5 * 1024 * 1024);
  const std::string empty = MakeFile(source_.path(), "empty.bin", 0);
  const std::string small = MakeFile(source_.path(), "small.bin", 1024);
  const size_t lines = LogCount("OnAcceptRequest ");
  files_->manager->SetSaveDir(save_.path());
  host_->Sender().SendFiles("client-uuid", {big, empty, small});
  ASSERT_TRUE(files_->WaitFor("offer"));
  EXPECT_EQ(LogCount("OnAcceptRequest "), lines + 3);
  EXPECT_EQ(LogCount("OnAcceptRequest " + small + " 1024, session id: "), 1u);
  const auto offers = files_->Offers();
  ASSERT_EQ(offers.size(), 1u);
  ASSERT_EQ(offers[0].size(), 3u);
  EXPECT_EQ(offers[0][0].file_path, big);
  EXPECT_EQ(offers[0][0].size, 5u * 1024 * 1024);
  EXPECT_EQ(offers[0][1].file_path, empty);
  EXPECT_EQ(offers[0][1].size, 0u);
  EXPECT_EQ(offers[0][2].file_path, small);
  EXPECT_EQ(offers[0][2].size, 1024u);

  files_->manager->Accept({big, empty});
  ASSERT_TRUE(files_->WaitFor("stopped", 1, 60s)) << ::testing::PrintToString(files_->Names());
  EXPECT_EQ(Listing(save_.path()), (std::vector<std::string>{"big.bin", "empty.bin"}));
  EXPECT_TRUE(Read(save_.path() + "/big.bin") == Read(big));
  EXPECT_TRUE(Read(save_.path() + "/empty.bin").empty());
  for (const auto& path : {big, empty}) {
    SCOPED_TRACE(path);
    std::vector<FileRecorder::State> succeeded;
    for (const auto& s : files_->States()) {
      if (s.path == path && s.state == static_cast<int>(kvs::utils::TransferState::kSucceed)) succeeded.push_back(s);
    }
    ASSERT_EQ(succeeded.size(), 1u);
    EXPECT_EQ(fs::path(succeeded[0].text), fs::path(save_.path()) / fs::path(path).filename());
  }
  for (const auto& s : files_->States()) EXPECT_NE(s.path, small);
  // OnStarted and OnStopped frame the file events.
  const auto names = files_->Names();
  const auto first_state = std::find(names.begin(), names.end(), "state");
  const auto started = std::find(names.begin(), names.end(), "started");
  ASSERT_NE(started, names.end());
  EXPECT_LT(started, first_state);
  EXPECT_EQ(names.back(), "stopped");
  EXPECT_EQ(files_->Count("file_error"), 0u);
}

TEST_F(FileReceiverObjTest, NoCallOnceTheSdkEnds) {
  const std::string small = MakeFile(source_.path(), "small.bin", 1024);
  const size_t reached = LogCount("sdk func trace in OnAcceptRequest");
  const size_t total = files_->Total();
  kvs::gEndVexa = true;
  host_->Sender().SendFiles("client-uuid", {small});
  ASSERT_TRUE(testsupport::WaitFor([&] { return LogCount("sdk func trace in OnAcceptRequest") > reached; }));
  kvs::gEndVexa = false;
  EXPECT_EQ(files_->Total(), total);
}

// A facade gone before Init: one error line, and the operations do nothing.
TEST(FileReceiverObjAlone, ExpiredFacadeAtInit) {
  const size_t lines = LogCount("InitFileTransferReceiver fail, vexa is nullptr");
  auto object = std::make_shared<kvs::FileReceiverObj>();
  auto listener = std::make_shared<FileRecorder>();
  object->Init(listener, {});
  EXPECT_EQ(LogCount("InitFileTransferReceiver fail, vexa is nullptr"), lines + 1);
  kvs::FileReceiverManager manager(object);
  manager.SetSaveDir("/nonexistent");
  manager.Accept({"a"});
  manager.Cancel({"a"});
  EXPECT_EQ(listener->Total(), 0u);
  object.reset();
  // The manager of a gone object does nothing.
  manager.Accept({"a"});
}

}  // namespace
