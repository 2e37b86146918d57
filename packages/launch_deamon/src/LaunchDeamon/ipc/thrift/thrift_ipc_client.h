// Client of the privileged helper daemon: one TCP connection per call, every
// call stamped with the caller's tokens, every failure turned into a code.
#pragma once

#include <memory>
#include <string>

namespace launchdeamon {

// Result codes of the calls.
enum IpcResult : int {
  kIpcOk = 0,
  kIpcOpenFailed = 6,
  kIpcCallFailed = 7,
  kIpcRefused = 8,
};

class IPCClient {
 public:
  virtual ~IPCClient() = default;
  virtual int Init(int conn_timeout_ms, const std::string& uuid, const std::string& version) = 0;
  virtual int Ping() = 0;
};

class ThriftIPCClient : public IPCClient {
 public:
  class ThriftIPCClientImpl;

  static constexpr const char* kDefaultHost = "localhost";
  static constexpr int kDefaultPort = 46101;
  // Longest wait for the daemon's reply once a call is sent.
  static constexpr int kDefaultIoTimeoutMs = 10000;

  ThriftIPCClient();
  ThriftIPCClient(std::string host, int port, int io_timeout_ms = kDefaultIoTimeoutMs);
  ~ThriftIPCClient() override;
  ThriftIPCClient(const ThriftIPCClient&) = delete;
  ThriftIPCClient& operator=(const ThriftIPCClient&) = delete;

  // Prepares the socket and the tokens; connects nowhere. Returns 0.
  int Init(int conn_timeout_ms, const std::string& uuid, const std::string& version) override;
  int Ping() override;
  int InstallAudioDriver();
  int ResetAudioDriver();
  int InstallCameraDriver();
  int UnInstallCameraDriver();
  int EnableService(const std::string& service_name, const std::string& service_args);
  int DisableService(const std::string& service_name, const std::string& service_args);
  int EnableDriver(const std::string& driver_name);
  int DisableDriver(const std::string& driver_name);

 private:
  std::unique_ptr<ThriftIPCClientImpl> impl_;
};

}  // namespace launchdeamon
