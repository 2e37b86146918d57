// The application's listener of the remote-control feature.
#pragma once

#include <memory>

#include "orrin/controller/function_listener.h"

namespace kvs {

class RemoteControlManager;

class IRemoteControlListener : public IFunctionListener {
 public:
  virtual void OnInitSuccess(std::shared_ptr<RemoteControlManager> manager) = 0;
};

}  // namespace kvs
