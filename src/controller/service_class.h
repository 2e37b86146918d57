// The application services, as named in the readiness signal.
#pragma once

#include <QMetaType>
#include <cstdint>

enum ServiceClass : int32_t {
  kScreenShare = 0,
  kRemoteControl = 1,
  kFileSender = 4,
  kFileReceiver = 5,
  kBYODClient = 6,
  kCodeVerifyClient = 7,
  kStatistics = 8,
  kDeviceControlClient = 9,
};

Q_DECLARE_METATYPE(ServiceClass)
