// Calls of the desktop client to the privileged helper daemon.
namespace cpp ipc.session

enum ThriftSessionErrorCode {
  VERSION_NOT_MATCH = 0,
  REQUEST_PARAMETER_ERROR = 1
}

struct ThriftSessionTokens {
  1: string uuid,
  2: string version
}

exception ThriftSessionException {
  1: string message,
  2: ThriftSessionErrorCode err_code
}

service ThriftIPCInterface {
  void Ping(),
  void InstallAudioDriver(1: ThriftSessionTokens tokens) throws (1: ThriftSessionException e),
  void ResetAudioDriver(1: ThriftSessionTokens tokens) throws (1: ThriftSessionException e),
  void InstallCameraDriver(1: ThriftSessionTokens tokens) throws (1: ThriftSessionException e),
  void UnInstallCameraDriver(1: ThriftSessionTokens tokens) throws (1: ThriftSessionException e),
  void EnableService(1: ThriftSessionTokens tokens, 2: string service_name, 3: string service_args)
      throws (1: ThriftSessionException e),
  void DisableService(1: ThriftSessionTokens tokens, 2: string service_name, 3: string service_args)
      throws (1: ThriftSessionException e),
  void EnableDriver(1: ThriftSessionTokens tokens, 2: string driver_name) throws (1: ThriftSessionException e),
  void DisableDriver(1: ThriftSessionTokens tokens, 2: string driver_name) throws (1: ThriftSessionException e)
}
