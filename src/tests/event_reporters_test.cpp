// The nine reporters: each row is one call and the event the cloud gets
// (code, properties by key with their JSON types), or none; the rows of a
// class are reported before Start and must arrive in order.
#include <gtest/gtest.h>

#include "event_report/connect_event_report.h"
#include "event_report/event_report.h"
#include "event_report/fileshare_event_report.h"
#include "event_report/login_event_report.h"
#include "event_report/mirror_event_report.h"
#include "event_report/near_device_event_report.h"
#include "event_report/setting_event_report.h"
#include "event_report/share_device_event_report.h"
#include "event_report/update_event_report.h"
#include "event_report/utils_event_report.h"
#include "event_report_test_support.h"
#include "utils/app_utils.h"

namespace {

using namespace reporttest;
using namespace event;

struct Row {
  const char* what;
  std::function<void()> call;
  std::optional<json> event;  // none: nothing is sent
  std::string log = "";       // the "event_report: " line the call leaves, if any
};

void RunRows(Scene& s, const std::vector<Row>& rows) {
  std::vector<json> expected;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const size_t before = LogLines("event_report: ");
    row.call();
    const auto lines = testsupport::GrepOwnLog("event_report: ");
    ASSERT_EQ(lines.size(), before + (row.log.empty() ? 0 : 1));
    if (!row.log.empty()) {
      const std::string tail = "event_report: " + row.log;
      EXPECT_EQ(lines.back().substr(lines.back().size() - tail.size()), tail) << lines.back();
    }
    if (row.event) expected.push_back(*row.event);
  }
  EventReport::Instance()->Start();
  ASSERT_TRUE(WaitForEvents(*s.cloud, expected.size())) << Dump(Uploaded(*s.cloud));
  const auto events = Uploaded(*s.cloud);
  ASSERT_EQ(events.size(), expected.size()) << Dump(events);
  for (size_t i = 0; i < events.size(); ++i) EXPECT_EQ(events[i], expected[i]) << "event " << i;
}

TEST(EventReportersTest, Login) {
  InScene([](Scene& s) {
    LoginEventReport r;
    RunRows(s, {
                   {"LoginSucess", [&] { r.LoginSucess(); }, Ev("id_login_success")},
                   {"DevCtrlLogin", [&] { r.DevCtrlLogin(); }, Ev("control_login")},
                   {"FileshareLogin", [&] { r.FileshareLogin(); }, Ev("file_login")},
                   {"ByomLogin", [&] { r.ByomLogin(); }, Ev("byom_login")},
               });
  });
}

TEST(EventReportersTest, Connect) {
  InScene([](Scene& s) {
    ConnectEventReport r;
    const json mdns_success = {{"link_way", "mdns"},
                               {"is_connect_by_switch_wifi", false},
                               {"is_connect_by_p2p", false},
                               {"is_connect_by_profile", false},
                               {"connect_success_way", "direct"},
                               {"duration", 120},
                               {"is_finded_near_devices", true},
                               {"is_change_local_tips", false}};
    json mdns_failure = mdns_success;
    mdns_failure["error_code"] = -7;
    const std::string ip = GetIpAddress().toStdString();
    RunRows(
        s,
        {
            {"ConnectRet", [&] { r.ConnectRet(true, kBeacon, kAp, kClassB, "6.1", "aa:bb"); },
             Ev("connect_pc", {{"receiver_app_version", "6.1"},
                               {"network_type", "ap"},
                               {"address_type", "B"},
                               {"link_way", "beacon"},
                               {"bssid", "aa:bb"},
                               {"connect_result", true}}),
             "connect_pc"},
            {"NewConnectRet mdns success",
             [&] {
               r.NewConnectRet(true, kMdns, false, false, false, kSuccessDirect, kItemClick, "", "", 120, -7, 1, 2, 3,
                               4, 5, 6, true, false);
             },
             Ev("connect_succeed", mdns_success), "connect_succeed"},
            {"NewConnectRet mdns failure",
             [&] {
               r.NewConnectRet(false, kMdns, false, false, false, kSuccessDirect, kItemClick, "", "", 120, -7, 1, 2,
                               3, 4, 5, 6, true, false);
             },
             Ev("connect_falied", mdns_failure), "connect_falied"},
            {"NewConnectRet beacon, all flags",
             [&] {
               r.NewConnectRet(true, kBeacon, true, true, true, kSuccessSw, kNormalCodeMatch, "6.1", "aa:bb", 50, 9,
                               11, 12, 13, 14, 15, 16, false, true);
             },
             Ev("connect_succeed", {{"link_way", "beacon"},
                                    {"is_connect_by_switch_wifi", true},
                                    {"is_connect_by_p2p", true},
                                    {"is_connect_by_profile", true},
                                    {"connect_success_way", "sw"},
                                    {"beacon_match_way", "normal_code_match"},
                                    {"receiver_app_version", "6.1"},
                                    {"receiver_bssid", "aa:bb"},
                                    {"duration", 50},
                                    {"sw_connect_wifi_duration", 11},
                                    {"sw_error_code", 12},
                                    {"sw_duration", 13},
                                    {"p2p_connect_wifi_duration", 14},
                                    {"p2p_duration", 16},
                                    {"p2p_error_code", 15},
                                    {"is_finded_near_devices", false},
                                    {"is_change_local_tips", true}}),
             "connect_succeed"},
            {"NewConnectRet switch Wi-Fi only",
             [&] {
               r.NewConnectRet(true, kLocalCode, true, false, false, kSuccessSw, kItemClick, "", "", 5, 0, 21, 22, 23,
                               24, 25, 26, false, false);
             },
             Ev("connect_succeed", {{"link_way", "localcode"},
                                    {"is_connect_by_switch_wifi", true},
                                    {"is_connect_by_p2p", false},
                                    {"is_connect_by_profile", false},
                                    {"connect_success_way", "sw"},
                                    {"duration", 5},
                                    {"sw_connect_wifi_duration", 21},
                                    {"sw_error_code", 22},
                                    {"sw_duration", 23},
                                    {"is_finded_near_devices", false},
                                    {"is_change_local_tips", false}}),
             "connect_succeed"},
            {"ConnectionDuration low 32 bits",
             [&] { r.ConnectionDuration(4294967396LL, kRemoteCode, kLan, kClassC, "v2"); },
             Ev("duration_pc_connect", {{"duration", 100},
                                        {"link_way", "remotecode"},
                                        {"network_type", "lan"},
                                        {"address_type", "C"},
                                        {"receiver_app_version", "v2"}}),
             "duration_pc_connect"},
            {"ConnectCheckNetwork",
             [&] { r.ConnectCheckNetwork(4000000000u, -3, kProfile, kNetworkUnknown, kNotIpv4, "v3"); },
             Ev("tcp_connection", {{"network_type", "unknown"},
                                   {"link_way", "profile"},
                                   {"duration", 4000000000u},
                                   {"error_code", -3},
                                   {"address_type", ""},
                                   {"receiver_app_version", "v3"},
                                   {"current_address", ip}}),
             "tcp_connection"},
            {"Disconnect", [&] { r.Disconnect(); }, Ev("net_failed"), "net_failed"},
            {"CancelConnect", [&] { r.CancelConnect(); }, Ev("click_stop_connection"), "click_stop_connection"},
            {"StartConnect", [&] { r.StartConnect(kUserBeacon, "v4", "864213", kPinCode, kCompleteMdns); },
             Ev("connect_device", {{"link_way", "beacon"},
                                   {"receiver_app_version", "v4"},
                                   {"user_input_pin_code", "864213"},
                                   {"user_input_pin_code_type", "pincode"},
                                   {"complete_code_way", "mdns"}}),
             "connect_device"},
            {"SafeModeRequest", [&] { r.SafeModeRequest(kSafeSharingCam); },
             Ev("trigger_safe_mode_auth", {{"trigger_way", "sharing_cam"}}), "trigger_safe_mode_auth"},
            {"SafeModeVerifySuccess", [&] { r.SafeModeVerifySuccess(); }, Ev("auth_success"), "auth_success"},
            {"SafeModeVerifyFail", [&] { r.SafeModeVerifyFail(); }, Ev("auth_fail"), "auth_fail"},
            {"PromiscuousPolicy",
             [&] { r.PromiscuousPolicy(kPromisNoPolicy, kExceptionCodeMatch, kLocalCode); },
             Ev("promis_policy",
                {{"policy_status", "Promis_No_Policy"}, {"match_way", "exception_code_match"}, {"link_way", "localcode"}})},
            {"PromiscuousPolicy out of range",
             [&] {
               r.PromiscuousPolicy(static_cast<EnumPolicyModelReport>(99), static_cast<BeaconMatchWay>(-1),
                                   static_cast<ConnectWay>(3));
             },
             Ev("promis_policy",
                {{"policy_status", "promis_policy_last_error"}, {"match_way", "none"}, {"link_way", "unknow"}})},
        });
    // The connect code goes to the service but not into the log.
    EXPECT_TRUE(testsupport::GrepOwnLog("864213").empty());
  });
}

TEST(EventReportersTest, NearDevice) {
  InScene([](Scene& s) {
    NearDeviceEventReport r;
    const std::string bssid = "11:22:33:44:55:66";
    RunRows(s, {
                   {"ReportBeaconDiscoverFirstly ultrasound only", [&] { r.ReportBeaconDiscoverFirstly(0, -1, 7, 0, 0); },
                    Ev("beacon_discover_firstly", {{"find_ultrasound_duration", 7}})},
                   {"ReportBeaconDiscoverFirstly none positive",
                    [&] { r.ReportBeaconDiscoverFirstly(0, -1, 0, -5, 0); }, std::nullopt},
                   {"ReportBeaconDiscoverFirstly all", [&] { r.ReportBeaconDiscoverFirstly(1, 2, 3, 4, 5); },
                    Ev("beacon_discover_firstly", {{"find_wifi_duration", 1},
                                                   {"find_ble_duration", 2},
                                                   {"find_ultrasound_duration", 3},
                                                   {"find_p2p_duration", 4},
                                                   {"app_display_duration", 5}})},
                   {"BeaconStatus Wi-Fi", [&] { r.BeaconStatus(3, true, false, false, false); },
                    Ev("beacon_devices_status", {{"devices_count", 3},
                                                 {"can_find_ble_devices", false},
                                                 {"can_find_wifi_devices", true},
                                                 {"can_find_ultralsound_devices", false},
                                                 {"can_find_p2p_devices", false}})},
                   {"BeaconStatus BLE and ultrasound", [&] { r.BeaconStatus(0, false, true, true, false); },
                    Ev("beacon_devices_status", {{"devices_count", 0},
                                                 {"can_find_ble_devices", true},
                                                 {"can_find_wifi_devices", false},
                                                 {"can_find_ultralsound_devices", true},
                                                 {"can_find_p2p_devices", false}})},
                   {"BeaconStartConnect", [&] { r.BeaconStartConnect({bssid, true, false, false, true, 0, -1, 2}); },
                    Ev("beacon_start_connect", {{"receiver_bssid", bssid},
                                                {"is_wifi_device", true},
                                                {"is_ble_device", false},
                                                {"is_ultrasound_device", false},
                                                {"is_p2p_device", true},
                                                {"wifi_index", 0},
                                                {"ble_index", -1},
                                                {"ultrasound_index", 2}})},
                   {"OldStartBeaconConnect", [&] { r.OldStartBeaconConnect(kMirror, kBeacon, kLan, kClassA, "v5", 3); },
                    Ev("click_xlink_confirm", {{"link_way", "beacon"},
                                               {"network_type", "lan"},
                                               {"address_type", "A"},
                                               {"connect_statu", "mirror"},
                                               {"receiver_app_version", "v5"},
                                               {"m_order", 3}})},
                   {"BeaconConnectDuration", [&] { r.BeaconConnectDuration(250); },
                    Ev("duration_pc_connect_build", {{"duration", 250}})},
                   {"ConnectWifiRet", [&] { r.ConnectWifiRet(-2, 900, "timeout \"x\""); },
                    Ev("wifi_change_result", {{"error_code", -2}, {"duration", 900}, {"error_msg", "timeout \"x\""}})},
                   {"PincodeCompletion", [&] { r.PincodeCompletion(kDiscoveryBeacon); },
                    Ev("pin_code_autocomplete", {{"m_source", "beacon"}})},
                   {"PincodeCompletionAvailable", [&] { r.PincodeCompletionAvailable(kDiscoveryMdns); },
                    Ev("pin_code_autocomplete_available", {{"m_source", "mdns"}})},
                   {"PincodeCompletion out of range",
                    [&] { r.PincodeCompletion(static_cast<DeviceDiscoveryWay>(5)); },
                    Ev("pin_code_autocomplete", {{"m_source", ""}})},
                   {"ForceReflash", [&] { r.ForceReflash(); }, Ev("click_refresh_nearby")},
               });
  });
}

TEST(EventReportersTest, Setting) {
  InScene([](Scene& s) {
    SettingEventReport r;
    auto sw = [](const char* code, const char* value) { return Ev(code, {{"switch", value}}); };
    RunRows(s, {
                   {"TouchConfig on", [&] { r.TouchConfig(true); }, sw("click_pc_touch_screen", "on")},
                   {"TouchConfig off", [&] { r.TouchConfig(false); }, sw("click_pc_touch_screen", "off")},
                   {"HardwareAccelerateConfig", [&] { r.HardwareAccelerateConfig(true); },
                    sw("click_pc_hardware_speed", "on")},
                   {"ExhancedPictureConfig", [&] { r.ExhancedPictureConfig(false); },
                    sw("click_pc_exhanced_picture", "off")},
                   {"DndModeConfig", [&] { r.DndModeConfig(true); }, sw("click_pc_no_disturb", "on")},
                   {"WeakConfig", [&] { r.WeakConfig(false); }, sw("click_pc_weak_net", "off")},
                   {"KeepRatioConfig", [&] { r.KeepRatioConfig(true); }, sw("click_pc_keep_ratio", "on")},
                   {"AutoMirrorConfig true", [&] { r.AutoMirrorConfig(true); }, sw("auto_mirror", "off")},
                   {"AutoMirrorConfig false", [&] { r.AutoMirrorConfig(false); }, sw("auto_mirror", "on")},
               });
  });
}

TEST(EventReportersTest, ShareDevice) {
  InScene([](Scene& s) {
    ShareDeivceEventReport r;
    RunRows(s, {
                   {"StartVirtualCamera", [&] { r.StartVirtualCamera(); }, Ev("open_share_cam")},
                   {"StartVirtualMic", [&] { r.StartVirtualMic(); }, Ev("open_share_mic")},
                   {"StartAllVirtualDevice", [&] { r.StartAllVirtualDevice(); }, Ev("open_share_all_device")},
                   {"StopAllVirtualDevice", [&] { r.StopAllVirtualDevice(); }, Ev("close_share_all_device")},
                   {"StartVirtualCameraResult", [&] { r.StartVirtualCameraResult(-4); },
                    Ev("open_share_cam_result", {{"result_code", -4}})},
                   {"StartVirtualMicResult", [&] { r.StartVirtualMicResult(0); },
                    Ev("open_share_mic_result", {{"result_code", 0}})},
                   {"StopVirtualCamera", [&] { r.StopVirtualCamera(); }, Ev("close_share_cam")},
                   {"StopVirtualMic", [&] { r.StopVirtualMic(); }, Ev("close_share_mic")},
               });
  });
}

TEST(EventReportersTest, Update) {
  InScene([](Scene& s) {
    UpdateEventReport r;
    RunRows(s, {
                   {"UpdateCacel", [&] { r.UpdateCacel(); }, Ev("update_cancel")},
                   {"UpdateRefuse", [&] { r.UpdateRefuse(); }, Ev("update_refuse")},
                   {"UpdatePop", [&] { r.UpdatePop(); }, Ev("update_popup")},
               });
  });
}

TEST(EventReportersTest, Utils) {
  InScene([](Scene& s) {
    UtilsEventReport r;
    RunRows(s, {
                   {"StartDuration", [&] { r.StartDuration(3600); }, Ev("quit_pc", {{"duration", 3600}})},
                   {"StartDuration low 32 bits", [&] { r.StartDuration(4294967301LL); }, Ev("quit_pc", {{"duration", 5}})},
                   {"StartTime", [&] { r.StartTime(); }, Ev("open_app")},
                   {"FeedbackToggle", [&] { r.FeedbackToggle(kGreatUi); }, Ev("click_problem", {{"trigger_pos", "great_ui"}})},
                   {"ExperienceScorePop", [&] { r.ExperienceScorePop(); }, Ev("pop_experience_score")},
                   {"ExperienceScore", [&] { r.ExperienceScore(9, "很好 \"ok\""); },
                    Ev("experience_score", {{"nps_score", 9}, {"nps_detail", "很好 \"ok\""}})},
                   {"AboutToggle", [&] { r.AboutToggle(kDongle); }, Ev("click_about", {{"trigger_pos", "dongle"}})},
                   {"AboutToggle out of range", [&] { r.AboutToggle(static_cast<UIPosition>(9)); },
                    Ev("click_about", {{"trigger_pos", ""}})},
                   {"ShowToolBar", [&] { r.ShowToolBar(); }, Ev("click_show_toolbar")},
                   {"AudioDriverException", [&] { r.AudioDriverException(true, "hal"); },
                    Ev("audio_driver_exception", {{"fix", "on"}, {"error_msg", "hal"}})},
                   {"MoreUltrasound", [&] { r.MoreUltrasound(false); }, Ev("more_ultrasound", {{"switch", "off"}})},
                   {"ReportLaunchDeamonStatus", [&] { r.ReportLaunchDeamonStatus("loaded"); },
                    Ev("report_launchdeamon_status", {{"status", "loaded"}})},
                   {"ReportAudioApplyPolicyType", [&] { r.ReportAudioApplyPolicyType("default"); },
                    Ev("audio_apply_policy_type", {{"type", "default"}})},
                   {"ReportFirstCreateStreamSinkSuccess", [&] { r.ReportFirstCreateStreamSinkSuccess("true"); },
                    Ev("first_create_stream_sink_success", {{"isSuccess", "true"}})},
                   {"GoUpdateGpuDriverVersion", [&] { r.GoUpdateGpuDriverVersion("NVIDIA", "535.1"); },
                    Ev("go_update_gpu_driver_version", {{"manufacture", "NVIDIA"}, {"cur_driver_version", "535.1"}})},
               });
  });
}

TEST(EventReportersTest, Mirror) {
  InScene([](Scene& s) {
    MirrorEventReport r;
    RunRows(
        s,
        {
            {"MirrorDuration", [&] { r.MirrorDuration(4294967396LL); }, Ev("mirroring", {{"duration", 100}}),
             "mirroring"},
            {"StartMirror",
             [&] { r.StartMirror(true, false, false, true, true, false, true, kDesktopExtra, "a,b"); },
             Ev("click_pc_connect_device", {{"touch_screen", "on"},
                                            {"no_disturb", "off"},
                                            {"aspect_ratio", "off"},
                                            {"weak_net", "on"},
                                            {"hardware_speed", "on"},
                                            {"exhanced_picture", "off"},
                                            {"expansion_screen", "on"},
                                            {"share_way", "desktop-extra"},
                                            {"filter_app_list", "a,b"}}),
             "click_pc_connect_device"},
            {"StartMirror other switches",
             [&] { r.StartMirror(false, true, true, false, false, true, false, kExExtra, ""); },
             Ev("click_pc_connect_device", {{"touch_screen", "off"},
                                            {"no_disturb", "on"},
                                            {"aspect_ratio", "on"},
                                            {"weak_net", "off"},
                                            {"hardware_speed", "off"},
                                            {"exhanced_picture", "on"},
                                            {"expansion_screen", "off"},
                                            {"share_way", "ex-extra"},
                                            {"filter_app_list", ""}}),
             "click_pc_connect_device"},
            {"OpenAppList", [&] { r.OpenAppList(QString::fromUtf8("微信,Safari"), 2); },
             Ev("get_app_list", {{"app_open_list", "微信,Safari"}, {"app_open_count", 2}}), "get_app_list"},
            {"EndMirror", [&] { r.EndMirror(kSlimUi); }, Ev("end_mirror", {{"trigger_pos", "slim_ui"}}),
             "end_mirror"},
            {"PauseMirror", [&] { r.PauseMirror(true); }, Ev("click_pause_mirroring", {{"switch", "on"}}),
             "click_pause_mirroring"},
            {"ShowMirrorContent", [&] { r.ShowMirrorContent(kToolbar); },
             Ev("click_pc_content", {{"trigger_pos", "toolbar"}}), "click_pc_content"},
            {"EnableAutoMirror", [&] { r.EnableAutoMirror(); }, Ev("automatic_connect")},
        });
  });
}

TEST(EventReportersTest, Fileshare) {
  InScene([](Scene& s) {
    FileshareEventReport r;
    const json ppt = Ev("click_filter", {{"filter_type", "ppt"}});
    RunRows(s, {
                   {"FileReceive", [&] { r.FileReceive(); }, Ev("receive_file_sending")},
                   {"FileSend", [&] { r.FileSend(2, 10, QString::fromUtf8("文档")); },
                    Ev("send_file", {{"num_of_files", 2}, {"file_fomat", "文档"}, {"file_size", 10}})},
                   {"FileSendFail", [&] { r.FileSendFail(30, -5); },
                    Ev("fail_sending_file", {{"file_size", 30}, {"error_code", -5}})},
                   {"ReceiverFileRequest", [&] { r.ReceiverFileRequest(4); },
                    Ev("receive_file_request", {{"num_of_files", 4}})},
                   {"ReceiverFileFail", [&] { r.ReceiverFileFail(40, 6); },
                    Ev("fail_receive_file", {{"file_size", 40}, {"error_code", 6}})},
                   {"OpenFileshare", [&] { r.OpenFileshare(); }, Ev("open_file_transfer")},
                   {"AddFileByClick", [&] { r.AddFileByClick(); }, Ev("add_file_by_click")},
                   {"FileSendSuccess", [&] { r.FileSendSuccess(50, 7); },
                    Ev("success_sending_file", {{"file_size", 50}, {"duration", 7}})},
                   {"ReceiverFileRefuse", [&] { r.ReceiverFileRefuse(); }, Ev("refuse_file_sending")},
                   {"ReveiverFileCancel", [&] { r.ReveiverFileCancel(); }, Ev("cancel_receiving_file")},
                   {"AddFileByDrag", [&] { r.AddFileByDrag(); }, Ev("add_file_by_drag")},
                   {"OpenDirectory", [&] { r.OpenDirectory(); }, Ev("open_directory")},
                   {"FileFilter selected", [&] { r.FileFilter(kPpt, true); }, ppt},
                   {"FileFilter unselected", [&] { r.FileFilter(kPpt, false); }, ppt},
                   {"FileFilter audio", [&] { r.FileFilter(kAudio, true); }, Ev("click_filter", {{"filter_type", "audio"}})},
                   {"DeleteFileRecorder", [&] { r.DeleteFileRecorder(); }, Ev("delete_file_record")},
               });
  });
}

}  // namespace
