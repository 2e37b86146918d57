// A client of the camera frame server, as the legacy camera plug-in is:
// sends the connect message with its own reply port and records every
// message it receives (id and components), in memory and, when given, in a
// file (per message: u32 id, u32 count, count × u64 sizes, the bytes).
// DalClient runs in process; TestDalClient starts the test_dal_client
// program, which runs the same code, and ends it by its pid.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/port/bootstrap_port.h"
#include "platform/serial_queue.h"

namespace testpeer {

struct DalMessage {
  uint32_t id = 0;
  std::vector<std::vector<uint8_t>> components;
};

class DalClient : public platform::PortDelegate, public std::enable_shared_from_this<DalClient> {
 public:
  // Null when no reply port can be made.
  static std::shared_ptr<DalClient> Create(const std::string& recordPath = "");
  ~DalClient() override;

  // Sends a message (by default the connect message) to the service, with
  // this client's reply port unless told otherwise.
  platform::PortSendResult Connect(const std::string& serviceName, uint32_t msgid = 1, bool withReplyPort = true);
  const std::shared_ptr<platform::ReceivePort>& Port() const { return port_; }
  std::vector<DalMessage> Messages() const;
  size_t MessageCount() const;
  bool WaitForMessages(size_t count, std::chrono::milliseconds limit = std::chrono::seconds(10)) const;

  void HandlePortMessage(const platform::PortMessage& message) override;

 private:
  DalClient() = default;

  platform::SerialQueue loop_{"dal client"};
  std::shared_ptr<platform::ReceivePort> port_;
  mutable std::mutex mutex_;
  std::vector<DalMessage> messages_;
  FILE* record_ = nullptr;
};

// The messages of a record file; a torn last message is left out.
std::vector<DalMessage> ReadDalRecord(const std::string& path);

class TestDalClient {
 public:
  // A client connected to the service, recording into recordPath.
  static std::unique_ptr<TestDalClient> Start(const std::string& serviceName, const std::string& recordPath);
  // A process holding the service name (serving nothing) until it is ended.
  static std::unique_ptr<TestDalClient> HoldName(const std::string& serviceName, const std::string& readyPath);
  ~TestDalClient();

  pid_t Pid() const { return pid_; }
  // Sent its connect message, or holds the name.
  bool WaitReady(std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
  // SIGKILL by pid, then reaped.
  void End();
  // SIGSTOP / SIGCONT by pid: a client that stops reading. Pause returns
  // once every thread of the client has stopped.
  void Pause();
  void Resume();
  std::vector<DalMessage> Messages() const { return ReadDalRecord(record_); }

 private:
  static std::unique_ptr<TestDalClient> Spawn(const std::vector<std::string>& args, std::string record,
                                              std::string ready);
  pid_t pid_ = -1;
  std::string record_;
  std::string ready_;
};

}  // namespace testpeer
