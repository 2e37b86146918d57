// The application's listener of the code-verify feature.
#pragma once

#include <memory>

#include "orrin/controller/function_listener.h"

namespace kvs {

class CodeVerifyClientManager;

class ICodeVerifyClientListener : public IFunctionListener {
 public:
  void OnStarted() override {}
  void OnStopped() override {}
  void OnEnabled(bool) override {}
  void OnDenied(utils::DeniedReasonCode) override {}
  void OnError(int) override {}
  virtual void OnInitSuccess(std::shared_ptr<CodeVerifyClientManager> manager) = 0;
  // The receiver's verdict on the last typed code.
  virtual void OnChecked(bool passed) = 0;
  // The receiver stopped waiting for the code.
  virtual void OnTimeout() = 0;
};

}  // namespace kvs
