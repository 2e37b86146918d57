#include "event_report/share_device_event_report.h"

#include "event_report/event_builder.h"

namespace event {

void ShareDeivceEventReport::StartVirtualCamera() { ReportPlain("open_share_cam"); }
void ShareDeivceEventReport::StartVirtualMic() { ReportPlain("open_share_mic"); }
void ShareDeivceEventReport::StartAllVirtualDevice() { ReportPlain("open_share_all_device"); }
void ShareDeivceEventReport::StopAllVirtualDevice() { ReportPlain("close_share_all_device"); }
void ShareDeivceEventReport::StartVirtualCameraResult(int result_code) {
  EventBuilder("open_share_cam_result").Int("result_code", result_code).Send();
}
void ShareDeivceEventReport::StartVirtualMicResult(int result_code) {
  EventBuilder("open_share_mic_result").Int("result_code", result_code).Send();
}
void ShareDeivceEventReport::StopVirtualCamera() { ReportPlain("close_share_cam"); }
void ShareDeivceEventReport::StopVirtualMic() { ReportPlain("close_share_mic"); }

}  // namespace event
