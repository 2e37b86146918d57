#include "event_report/mirror_event_report.h"

#include "event_report/event_builder.h"

namespace event {

void MirrorEventReport::MirrorDuration(int64_t duration) {
  EventBuilder event("mirroring");
  event.Int("duration", Low32(duration));
  Logged(event);
}

void MirrorEventReport::StartMirror(bool touch_screen, bool no_disturb, bool aspect_ratio, bool weak_net,
                                    bool hardware_speed, bool enhanced_picture, bool expansion_screen,
                                    ContentType share_way, const std::string& filter_app_list) {
  EventBuilder event("click_pc_connect_device");
  event.Text("touch_screen", GetBoolStr(touch_screen))
      .Text("no_disturb", GetBoolStr(no_disturb))
      .Text("aspect_ratio", GetBoolStr(aspect_ratio))
      .Text("weak_net", GetBoolStr(weak_net))
      .Text("hardware_speed", GetBoolStr(hardware_speed))
      .Text("exhanced_picture", GetBoolStr(enhanced_picture))
      .Text("expansion_screen", GetBoolStr(expansion_screen))
      .Text("share_way", GetContentTypeStr(share_way))
      .Text("filter_app_list", filter_app_list);
  Logged(event);
}

void MirrorEventReport::OpenAppList(const QString& app_list, int count) {
  EventBuilder event("get_app_list");
  event.Text("app_open_list", app_list.toStdString()).Int("app_open_count", count);
  Logged(event);
}

void MirrorEventReport::EndMirror(UIPosition position) {
  EventBuilder event("end_mirror");
  event.Text("trigger_pos", GetUIPositionStr(position));
  Logged(event);
}

void MirrorEventReport::PauseMirror(bool paused) {
  EventBuilder event("click_pause_mirroring");
  event.Text("switch", GetBoolStr(paused));
  Logged(event);
}

void MirrorEventReport::ShowMirrorContent(UIPosition position) {
  EventBuilder event("click_pc_content");
  event.Text("trigger_pos", GetUIPositionStr(position));
  Logged(event);
}

void MirrorEventReport::EnableAutoMirror() { ReportPlain("automatic_connect"); }

}  // namespace event
