#include "event_report/setting_event_report.h"

#include "event_report/event_builder.h"
#include "event_report/event_define.h"

namespace event {

namespace {

void Switch(const char* code, bool on) { EventBuilder(code).Text("switch", GetBoolStr(on)).Send(); }

}  // namespace

void SettingEventReport::TouchConfig(bool on) { Switch("click_pc_touch_screen", on); }
void SettingEventReport::HardwareAccelerateConfig(bool on) { Switch("click_pc_hardware_speed", on); }
void SettingEventReport::ExhancedPictureConfig(bool on) { Switch("click_pc_exhanced_picture", on); }
void SettingEventReport::DndModeConfig(bool on) { Switch("click_pc_no_disturb", on); }
void SettingEventReport::WeakConfig(bool on) { Switch("click_pc_weak_net", on); }
void SettingEventReport::KeepRatioConfig(bool on) { Switch("click_pc_keep_ratio", on); }
void SettingEventReport::AutoMirrorConfig(bool on) { Switch("auto_mirror", !on); }

}  // namespace event
