#include "dal_client.h"

#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>

namespace testpeer {

std::shared_ptr<DalClient> DalClient::Create(const std::string& recordPath) {
  std::shared_ptr<DalClient> client(new DalClient());
  client->port_ = platform::ReceivePort::Create();
  if (!client->port_) return nullptr;
  if (!recordPath.empty()) client->record_ = std::fopen(recordPath.c_str(), "wb");
  client->port_->SetDelegate(client->weak_from_this());
  client->port_->ScheduleIn(&client->loop_);
  return client;
}

DalClient::~DalClient() {
  if (port_) {
    port_->RemoveFrom(&loop_);
    port_->Invalidate();
  }
  if (record_ != nullptr) std::fclose(record_);
}

platform::PortSendResult DalClient::Connect(const std::string& serviceName, uint32_t msgid, bool withReplyPort) {
  auto service = platform::SendPort::ForName(serviceName);
  if (!service) return platform::PortSendResult::kPortDead;
  return service->Send(msgid, withReplyPort ? port_->Name() : "", {},
                       std::chrono::steady_clock::now() + std::chrono::seconds(5));
}

void DalClient::HandlePortMessage(const platform::PortMessage& message) {
  DalMessage m;
  m.id = message.msgid;
  for (const auto& c : message.components) m.components.emplace_back(c.data(), c.data() + c.size());
  if (record_ != nullptr) {
    const uint32_t count = static_cast<uint32_t>(m.components.size());
    std::fwrite(&m.id, sizeof(m.id), 1, record_);
    std::fwrite(&count, sizeof(count), 1, record_);
    for (const auto& c : m.components) {
      const uint64_t size = c.size();
      std::fwrite(&size, sizeof(size), 1, record_);
    }
    for (const auto& c : m.components) std::fwrite(c.data(), 1, c.size(), record_);
    std::fflush(record_);
  }
  std::lock_guard<std::mutex> lock(mutex_);
  messages_.push_back(std::move(m));
}

std::vector<DalMessage> DalClient::Messages() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_;
}

size_t DalClient::MessageCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return messages_.size();
}

bool DalClient::WaitForMessages(size_t count, std::chrono::milliseconds limit) const {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < end) {
    if (MessageCount() >= count) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return MessageCount() >= count;
}

std::vector<DalMessage> ReadDalRecord(const std::string& path) {
  std::vector<DalMessage> out;
  std::ifstream in(path, std::ios::binary);
  if (!in) return out;
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t pos = 0;
  auto take = [&](void* to, size_t n) {
    if (bytes.size() - pos < n) return false;
    std::memcpy(to, bytes.data() + pos, n);
    pos += n;
    return true;
  };
  for (;;) {
    DalMessage m;
    uint32_t count = 0;
    if (!take(&m.id, 4) || !take(&count, 4)) break;
    std::vector<uint64_t> sizes(count);
    bool ok = true;
    for (auto& s : sizes) ok = ok && take(&s, 8);
    for (uint64_t s : sizes) {
      if (!ok || bytes.size() - pos < s) {
        ok = false;
        break;
      }
      m.components.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                                bytes.begin() + static_cast<std::ptrdiff_t>(pos + s));
      pos += s;
    }
    if (!ok) break;
    out.push_back(std::move(m));
  }
  return out;
}

std::unique_ptr<TestDalClient> TestDalClient::Start(const std::string& serviceName, const std::string& recordPath) {
  const std::string ready = recordPath + ".ready";
  return Spawn({"connect", serviceName, recordPath, ready}, recordPath, ready);
}

std::unique_ptr<TestDalClient> TestDalClient::HoldName(const std::string& serviceName, const std::string& readyPath) {
  return Spawn({"hold", serviceName, readyPath}, "", readyPath);
}

std::unique_ptr<TestDalClient> TestDalClient::Spawn(const std::vector<std::string>& args, std::string record,
                                                    std::string ready) {
  const std::string folder = platform::ServicePortFolderSetting();
  std::vector<std::string> argv_strings = {TEST_DAL_CLIENT_PATH};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (auto& s : argv_strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) return nullptr;
  if (pid == 0) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != parent) ::_exit(127);
    ::setenv("PLATFORM_SERVICE_PORT_DIR", folder.c_str(), 1);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  auto client = std::unique_ptr<TestDalClient>(new TestDalClient());
  client->pid_ = pid;
  client->record_ = std::move(record);
  client->ready_ = std::move(ready);
  return client;
}

TestDalClient::~TestDalClient() { End(); }

bool TestDalClient::WaitReady(std::chrono::milliseconds limit) const {
  const auto end = std::chrono::steady_clock::now() + limit;
  struct stat st {};
  while (std::chrono::steady_clock::now() < end) {
    if (::stat(ready_.c_str(), &st) == 0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return ::stat(ready_.c_str(), &st) == 0;
}

void TestDalClient::End() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGKILL);
  int status = 0;
  ::waitpid(pid_, &status, 0);
  pid_ = -1;
}

void TestDalClient::Pause() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGSTOP);
  // kill() returns before the client has stopped: until each of its threads
  // has seen the signal they run on, and its reading thread may take a whole
  // message meanwhile. Its parent hears of the stop once every thread has.
  int status = 0;
  pid_t r;
  while ((r = ::waitpid(pid_, &status, WUNTRACED)) < 0 && errno == EINTR) {
  }
  if (r == pid_ && !WIFSTOPPED(status)) pid_ = -1;  // it ended: collected
}

void TestDalClient::Resume() {
  if (pid_ > 0) ::kill(pid_, SIGCONT);
}

}  // namespace testpeer
