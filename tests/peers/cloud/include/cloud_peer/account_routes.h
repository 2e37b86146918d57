// Default answers of the account service's paths on the test cloud.
#pragma once

#include <string>
#include <vector>

#include "cloud_peer/test_cloud.h"

namespace cloud_peer {

// The user reply: "userId" u1, "mobile" 13812345678, empty "displayName",
// "avatar" a.png, and a company A1 of identity type 1.
std::string DefaultUserReply();

// The teams reply: a to d, of identity types 0, 1, 0, 1.
std::string DefaultTeamsReply();

// The scan-login code ids: created, refreshed.
constexpr char kCreatedQrCodeId[] = "Q1";
constexpr char kRefreshedQrCodeId[] = "Q2";
// The status path of a scan-login code id.
std::string ScanStatusPath(const std::string& code_id);
// The answer of a status poll; an "AUTHORIZED" one carries the tokens below.
constexpr char kScanToken[] = "SCAN-TOKEN-1";
constexpr char kScanRefreshToken[] = "SCAN-REFRESH-1";
std::string ScanStatusReply(const std::string& status);
// The next polls of the code id answer the statuses in order, each held
// until Release when held; then the route answers as before.
void ScriptScanStates(TestCloud& cloud, const std::string& code_id, const std::vector<std::string>& statuses,
                      bool held = false);
// The redirect address the WeChat QR route answers.
constexpr char kWechatRedirect[] = "https://account.corvane.example/wx/cb/s1";

// Session "S1"; login and refresh tokens AT1/RT1 for 7200 s; logout, captcha
// and choice code 200; the user reply; teams a to d of types 0, 1, 0, 1.
// Scan login: create answers Q1, refresh Q2, the status of Q1 is
// "WAITING_SCANING". WeChat: the QR route answers kWechatRedirect, the
// binding route tokens AT1/RT1.
void ServeAccountDefaults(TestCloud& cloud);

// WeChat's side of the QR login.
constexpr char kWechatQrId[] = "W1";
// The page marker before the QR id.
constexpr char kWechatQrMarker[] = "web_qrcode_img\" src=\"/connect/qrcode/";
// A login page naming the QR id.
std::string WechatQrPage(const std::string& qr_id);
// The QR picture's bytes (zero bytes among them).
std::string WechatQrPicture();
// The open-platform host: "/connect/qrconnect" answers WechatQrPage(W1),
// "/connect/qrcode/W1" the picture; the long-poll host: "/connect/l/qrconnect"
// answers "window.wx_errcode=408;window.wx_code='';".
void ServeWechatDefaults(TestCloud& open_platform, TestCloud& long_poll);
// A long-poll answer with the error code, and the authorisation code when
// one is given.
std::string WechatPollAnswer(int errcode, const std::string& auth_code = "");
// The next long polls answer the error codes in order (405 with the
// authorisation code), each held until Release when held.
void ScriptWechatStates(TestCloud& long_poll, const std::vector<int>& errcodes, const std::string& auth_code,
                        bool held = false);

}  // namespace cloud_peer
