// Analytics of the mirroring switches.
#pragma once

namespace event {

class SettingEventReport {
 public:
  SettingEventReport() {}
  void TouchConfig(bool on);
  void HardwareAccelerateConfig(bool on);
  void ExhancedPictureConfig(bool on);
  void DndModeConfig(bool on);
  void WeakConfig(bool on);
  void KeepRatioConfig(bool on);
  // Sent inverted: "off" when the argument is true.
  void AutoMirrorConfig(bool on);
};

}  // namespace event
