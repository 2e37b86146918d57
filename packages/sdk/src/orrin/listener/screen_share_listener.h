// The application's listener of the screen-share feature.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "orrin/controller/function_listener.h"

namespace kvs {

class ScreenShareManager;

// One receiver screen.
struct ScreenInfo {
  std::string name;
  int32_t width = 0;
  int32_t height = 0;
  bool is_default = false;
  bool is_current = false;
};

class IScreenShareListener : public IFunctionListener {
 public:
  void OnEnabled(bool) override {}
  void OnDenied(utils::DeniedReasonCode) override {}
  virtual void OnInitSuccess(std::shared_ptr<ScreenShareManager> manager) = 0;
  virtual void OnNotifyReceiverScreenInfo(const std::vector<std::string>& names, const std::string& default_screen,
                                          const std::string& current_screen) {}
  // Called right before the SDK creates its video source.
  virtual void BeforeCreateVideoSource() {}
  virtual void OnAudioStop() {}
  // After OnNotifyReceiverScreenInfo, only when the receiver sent sizes.
  virtual void OnNotifyReceiverExtraScreenInfo(const std::vector<ScreenInfo>& screens) {}
};

}  // namespace kvs
