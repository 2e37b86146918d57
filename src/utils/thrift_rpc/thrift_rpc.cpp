#include "utils/thrift_rpc/thrift_rpc.h"

#include "LaunchDeamon/ipc/thrift/thrift_ipc_client.h"
#include "LaunchDeamon/modules/drivers_manager/ipc/thrift/thrift_drivers_manager_ipc_client_adapter.h"

ThriftDriversManager::ThriftDriversManager(std::shared_ptr<launchdeamon::ThriftIPCClient> client)
    : client_(std::move(client)),
      adapter_(std::make_shared<launchdeamon::ThriftDriversManagerIPCClientAdapter>(client_)) {}

bool ThriftDriversManager::ResetAudioDriver() { return adapter_->ResetAudioDriver() == launchdeamon::kIpcOk; }

ThriftRpc& ThriftRpc::GetInstance() {
  static ThriftRpc instance;
  return instance;
}

ThriftRpc::ThriftRpc() : ThriftRpc(std::make_shared<launchdeamon::ThriftIPCClient>()) {}

ThriftRpc::ThriftRpc(std::shared_ptr<launchdeamon::ThriftIPCClient> client)
    : client_(std::move(client)), drivers_manager_(std::make_shared<ThriftDriversManager>(client_)) {}

bool ThriftRpc::Init(const std::string& uuid) {
  if (client_->Init(kConnectTimeoutMs, uuid, kDaemonVersion) != launchdeamon::kIpcOk) return false;
  return client_->Ping() == launchdeamon::kIpcOk;
}
