// The application's listener of the statistics feature.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "orrin/controller/function_listener.h"

namespace kvs {

class StatisticsManager;

class IStatisticstener : public IFunctionListener {
 public:
  void OnEnabled(bool) override {}
  virtual void OnInitSuccess(std::shared_ptr<StatisticsManager> manager) = 0;
  // Frames sent in the last window of at least 1.001 s.
  virtual void OnSendFrameRateUpdate(uint32_t frames) = 0;
  // 4294967295 when the receiver could not be reached.
  virtual void OnNetworkDelayUpdate(uint32_t milliseconds) = 0;
  virtual void OnEncoderChanged(const std::string& name) = 0;
  virtual void OnCapturerChanged(const std::string& name) = 0;
  // Bytes sent in the last window.
  virtual void OnBitrate(uint32_t bytes) = 0;
};

}  // namespace kvs
