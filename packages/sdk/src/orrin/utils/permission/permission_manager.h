// The privacy permissions the client needs: screen capture, post event
// (accessibility), location, Bluetooth and microphone. For each: whether it
// is granted, a request that makes the system ask, and the matching pane of
// the system privacy settings.
#pragma once

#include <memory>

namespace kvs::utils {

class PermissionManager {
 public:
  static PermissionManager* GetInstance();

  bool CheckScreenCaptureAccess();
  void RequestScreenCaptureAccess();
  bool CheckPostEventAccess();
  void RequestPostEventAccess();
  bool CheckLocationAccess();
  void RequestLocationAccessAndOpenPreference();
  bool CheckBluetoothAccess();
  void RequestBluetoothAccess();
  bool CheckMicrophoneAccess();
  void RequestMicrophoneAccess();

  class PermissionManagerImpl;

  ~PermissionManager();

 private:
  PermissionManager();
  PermissionManager(const PermissionManager&) = delete;
  PermissionManager& operator=(const PermissionManager&) = delete;

  std::unique_ptr<PermissionManagerImpl> impl_;
};

}  // namespace kvs::utils
