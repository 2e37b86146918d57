// The base of every feature listener the application hands to AddFunction.
// The feature is chosen by the listener's dynamic type.
#pragma once

#include "orrin/utils/sdk_types.h"

namespace kvs {

class IFunctionListener {
 public:
  virtual ~IFunctionListener() = default;
  virtual void OnStarted() = 0;
  virtual void OnStopped() = 0;
  virtual void OnEnabled(bool enabled) = 0;
  virtual void OnDenied(utils::DeniedReasonCode reason) = 0;
  virtual void OnError(int error) = 0;
};

}  // namespace kvs
