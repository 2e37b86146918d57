// The permissions and installs a feature checks.
#pragma once

enum PermissionType {
  kScreenRecord = 0,
  kAccessibility = 1,
  kLocation = 2,
  kBluetooth = 3,
  kMicrophone = 4,
  kAudioDriver = 5,
};
