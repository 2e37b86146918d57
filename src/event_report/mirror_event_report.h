// Analytics of mirroring the Mac's screen.
#pragma once

#include <QString>
#include <cstdint>
#include <string>

#include "event_report/event_define.h"

namespace event {

class MirrorEventReport {
 public:
  MirrorEventReport() {}
  void MirrorDuration(int64_t duration);
  void StartMirror(bool touch_screen, bool no_disturb, bool aspect_ratio, bool weak_net, bool hardware_speed,
                   bool enhanced_picture, bool expansion_screen, ContentType share_way,
                   const std::string& filter_app_list);
  void OpenAppList(const QString& app_list, int count);
  void EndMirror(UIPosition position);
  void PauseMirror(bool paused);
  void ShowMirrorContent(UIPosition position);
  void EnableAutoMirror();
};

}  // namespace event
