#include "LaunchDeamon/ipc/thrift/thrift_ipc_client.h"

#include <thrift/TOutput.h>
#include <thrift/protocol/TBinaryProtocol.h>
#include <thrift/transport/TBufferTransports.h>
#include <thrift/transport/TSocket.h>

#include <functional>
#include <utility>

#include "ThriftIPCInterface.h"
#include "LaunchDeamon/ipc/log_tag.h"
#include "kvlog/log_fmt.h"

namespace launchdeamon {

namespace {
using apache::thrift::protocol::TBinaryProtocol;
using apache::thrift::transport::TBufferedTransport;
using apache::thrift::transport::TSocket;
using apache::thrift::transport::TTransportException;
using ipc::session::ThriftIPCInterfaceClient;
using ipc::session::ThriftSessionException;
using ipc::session::ThriftSessionTokens;

void ThriftOutput(const char* message) { KVLOGI(kIpcLogTag, "thrift: {}", message ? message : ""); }

}  // namespace

class ThriftIPCClient::ThriftIPCClientImpl {
 public:
  ThriftIPCClientImpl(std::string host, int port, int io_timeout_ms)
      : host_(std::move(host)), port_(port), io_timeout_ms_(io_timeout_ms) {}

  ~ThriftIPCClientImpl() { Close(); }

  void Init(int conn_timeout_ms, const std::string& uuid, const std::string& version) {
    apache::thrift::GlobalOutput.setOutputFunction(&ThriftOutput);
    auto socket = std::make_shared<TSocket>(host_, port_);
    socket->setConnTimeout(conn_timeout_ms);
    socket->setSendTimeout(io_timeout_ms_);
    socket->setRecvTimeout(io_timeout_ms_);
    Close();
    socket_ = std::move(socket);
    ResetTransport();
    uuid_ = uuid;
    version_ = version;
  }

  int CallIpcMethod(const std::function<void(const ThriftSessionTokens&)>& call) {
    KVLOGI(kIpcLogTag, "call");
    if (!socket_ || !client_) {
      KVLOGE(kIpcLogTag, "socket open failed, err message = {}", "not initialised");
      return kIpcOpenFailed;
    }
    try {
      if (!socket_->isOpen()) socket_->open();
    } catch (const TTransportException& e) {
      KVLOGE(kIpcLogTag, "socket open failed, err message = {}", e.what());
      return kIpcOpenFailed;
    }
    ThriftSessionTokens tokens;
    tokens.__set_uuid(uuid_);
    tokens.__set_version(version_);
    int result = kIpcOk;
    try {
      call(tokens);
    } catch (const ThriftSessionException& e) {
      KVLOGE(kIpcLogTag, "ipc call method failed, err message = {}", e.message);
      result = kIpcRefused;
    } catch (const std::exception& e) {
      KVLOGE(kIpcLogTag, "ipc call method failed, err message = {}", e.what());
      result = kIpcCallFailed;
    }
    Close();
    // Bytes a failed, malformed or over-long reply left in the buffers must
    // not be read by the next call.
    ResetTransport();
    return result;
  }

  int Ping() {
    return CallIpcMethod([this](const ThriftSessionTokens&) { client_->Ping(); });
  }
  int InstallAudioDriver() {
    return CallIpcMethod([this](const ThriftSessionTokens& t) { client_->InstallAudioDriver(t); });
  }
  int ResetAudioDriver() {
    return CallIpcMethod([this](const ThriftSessionTokens& t) { client_->ResetAudioDriver(t); });
  }
  int InstallCameraDriver() {
    return CallIpcMethod([this](const ThriftSessionTokens& t) { client_->InstallCameraDriver(t); });
  }
  int UnInstallCameraDriver() {
    return CallIpcMethod([this](const ThriftSessionTokens& t) { client_->UnInstallCameraDriver(t); });
  }
  int EnableService(const std::string& service_name, const std::string& service_args) {
    return CallIpcMethod([this, service_name, service_args](const ThriftSessionTokens& t) {
      client_->EnableService(t, service_name, service_args);
    });
  }
  int DisableService(const std::string& service_name, const std::string& service_args) {
    return CallIpcMethod([this, service_name, service_args](const ThriftSessionTokens& t) {
      client_->DisableService(t, service_name, service_args);
    });
  }
  int EnableDriver(const std::string& driver_name) {
    return CallIpcMethod([this, driver_name](const ThriftSessionTokens& t) { client_->EnableDriver(t, driver_name); });
  }
  int DisableDriver(const std::string& driver_name) {
    return CallIpcMethod([this, driver_name](const ThriftSessionTokens& t) { client_->DisableDriver(t, driver_name); });
  }

 private:
  // A new buffered transport and generated client over the socket, with
  // empty buffers.
  void ResetTransport() {
    auto transport = std::make_shared<TBufferedTransport>(socket_);
    client_ = std::make_unique<ThriftIPCInterfaceClient>(std::make_shared<TBinaryProtocol>(transport));
  }

  void Close() {
    if (!socket_) return;
    try {
      socket_->close();
    } catch (const std::exception& e) {
      KVLOGI(kIpcLogTag, "socket close failed, err message = {}", e.what());
    }
  }

  std::string host_;
  int port_;
  int io_timeout_ms_;
  std::shared_ptr<TSocket> socket_;
  std::unique_ptr<ThriftIPCInterfaceClient> client_;
  std::string uuid_;
  std::string version_;
};

ThriftIPCClient::ThriftIPCClient() : ThriftIPCClient(kDefaultHost, kDefaultPort) {}

ThriftIPCClient::ThriftIPCClient(std::string host, int port, int io_timeout_ms)
    : impl_(std::make_unique<ThriftIPCClientImpl>(std::move(host), port, io_timeout_ms)) {}

ThriftIPCClient::~ThriftIPCClient() = default;

int ThriftIPCClient::Init(int conn_timeout_ms, const std::string& uuid, const std::string& version) {
  KVLOGI(kIpcLogTag, "init");
  impl_->Init(conn_timeout_ms, uuid, version);
  return kIpcOk;
}

int ThriftIPCClient::Ping() { return impl_->Ping(); }
int ThriftIPCClient::InstallAudioDriver() { return impl_->InstallAudioDriver(); }
int ThriftIPCClient::ResetAudioDriver() { return impl_->ResetAudioDriver(); }
int ThriftIPCClient::InstallCameraDriver() { return impl_->InstallCameraDriver(); }
int ThriftIPCClient::UnInstallCameraDriver() { return impl_->UnInstallCameraDriver(); }
int ThriftIPCClient::EnableService(const std::string& service_name, const std::string& service_args) {
  return impl_->EnableService(service_name, service_args);
}
int ThriftIPCClient::DisableService(const std::string& service_name, const std::string& service_args) {
  return impl_->DisableService(service_name, service_args);
}
int ThriftIPCClient::EnableDriver(const std::string& driver_name) { return impl_->EnableDriver(driver_name); }
int ThriftIPCClient::DisableDriver(const std::string& driver_name) { return impl_->DisableDriver(driver_name); }

}  // namespace launchdeamon
