// Named ports between local processes, in place of the Mach bootstrap
// server and its ports. A port is a Unix stream socket named in a per-user
// folder of mode 0700 (setting: PLATFORM_SERVICE_PORT_DIR, or
// ScopedServicePortFolder; default $XDG_RUNTIME_DIR/corvane-ports, else
// /tmp/corvane-ports-<uid>). A service name is held through an exclusive lock
// on "<name>.lock", so the name of a process that died can be taken again.
// Sends have a deadline and report sent, timed out or port dead; messages a
// receive port gets are handed to its delegate on the loop it is scheduled in.
#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/port/port_message.h"
#include "platform/serial_queue.h"

namespace platform {

// The configured folder (not checked).
std::string ServicePortFolderSetting();
// Creates the folder when missing and checks it is a directory of this user,
// not a link, closed to others. The folder, or empty with the reason.
std::string PrepareServicePortFolder(std::string* error = nullptr);

class ScopedServicePortFolder {
 public:
  explicit ScopedServicePortFolder(std::optional<std::string> path);
  ~ScopedServicePortFolder();
  ScopedServicePortFolder(const ScopedServicePortFolder&) = delete;
  ScopedServicePortFolder& operator=(const ScopedServicePortFolder&) = delete;

 private:
  bool had_previous_ = false;
  std::optional<std::string> previous_;
};

enum class PortSendResult { kSent, kTimedOut, kPortDead };

// The sending side of a named port; one object per name in the process, so
// equal ports are the same object.
class SendPort {
 public:
  // Null for a name that is not a plain port name.
  static std::shared_ptr<SendPort> ForName(const std::string& name);
  ~SendPort();

  const std::string& Name() const { return name_; }
  // A number for logs, unique in the process.
  uint32_t Number() const { return number_; }
  // False once a send found the port dead; it stays dead.
  bool IsValid() const { return !dead_.load(); }
  // Blocks in the message refer to their bytes; nothing is copied.
  PortSendResult Send(uint32_t msgid, const std::string& replyName, const std::vector<PortData>& blocks,
                      std::chrono::steady_clock::time_point deadline);

  SendPort(const SendPort&) = delete;
  SendPort& operator=(const SendPort&) = delete;

 private:
  SendPort(std::string name, uint32_t number);
  PortSendResult Connect(std::chrono::steady_clock::time_point deadline);

  std::string name_;
  uint32_t number_;
  std::mutex mutex_;
  int fd_ = -1;
  std::atomic<bool> dead_{false};
};

struct PortMessage {
  uint32_t msgid = 0;
  // Of a received message: its reply port, or null.
  std::shared_ptr<SendPort> sendPort;
  std::vector<PortData> components;
};

class PortDelegate {
 public:
  virtual ~PortDelegate() = default;
  virtual void HandlePortMessage(const PortMessage& message) = 0;
};

class ReceivePort {
 public:
  // Registers the service name; null when another live port holds it or the
  // folder cannot be used.
  static std::shared_ptr<ReceivePort> RegisterService(const std::string& name);
  // A port under a fresh name of its own (a client's reply port).
  static std::shared_ptr<ReceivePort> Create();
  ~ReceivePort();

  const std::string& Name() const { return name_; }
  uint32_t Number() const { return number_; }
  void SetDelegate(std::weak_ptr<PortDelegate> delegate);
  std::weak_ptr<PortDelegate> Delegate() const;
  // Starts receiving; each message goes to the delegate as a task on `loop`,
  // which must outlive the scheduling.
  void ScheduleIn(SerialQueue* loop);
  // Stops receiving when scheduled in `loop`; messages not yet handed over
  // are dropped.
  void RemoveFrom(SerialQueue* loop);
  // Stops receiving and frees the name.
  void Invalidate();
  bool IsValid() const;

  ReceivePort(const ReceivePort&) = delete;
  ReceivePort& operator=(const ReceivePort&) = delete;

 private:
  ReceivePort(std::string name, std::string path, int listen_fd, int lock_fd);
  void StopServing();
  void Serve();

  std::string name_;
  std::string path_;
  uint32_t number_;
  mutable std::mutex mutex_;
  int listen_fd_ = -1;
  int lock_fd_ = -1;
  int wake_fds_[2] = {-1, -1};
  std::weak_ptr<PortDelegate> delegate_;
  SerialQueue* loop_ = nullptr;
  std::shared_ptr<std::atomic<bool>> delivering_;
  std::thread thread_;
  std::atomic<bool> stop_{false};
};

}  // namespace platform
