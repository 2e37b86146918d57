#include "cloud_peer/account_routes.h"

namespace cloud_peer {

std::string DefaultUserReply() {
  return R"({"code":200,"data":{"userId":"u1","mobile":"13812345678","displayName":"","avatar":"a.png",)"
         R"("company":{"companyId":"c1","companyCode":"cc1","companyName":"Co","shortName":"C","avatar":"",)"
         R"("realname":"","identityId":"A1","identityType":1}}})";
}

std::string DefaultTeamsReply() {
  std::string teams = R"({"code":200,"data":[)";
  const char* ids[] = {"a", "b", "c", "d"};
  for (int i = 0; i < 4; ++i) {
    if (i > 0) teams += ",";
    teams += std::string(R"({"identityType":)") + (i % 2 == 1 ? "1" : "0") + R"(,"identityId":")" + ids[i] +
             R"(","companyName":"n)" + ids[i] + R"(","shortName":"s)" + ids[i] + R"(","logo":"l)" + ids[i] +
             R"(","companyId":"id)" + ids[i] + R"("})";
  }
  teams += "]}";
  return teams;
}

void ServeAccountDefaults(TestCloud& cloud) {
  const std::string token = R"({"code":200,"data":{"accessToken":"AT1","refreshToken":"RT1","expiresIn":7200}})";
  cloud.SetReply("GET", "/api/auth/login/session", 200, R"({"code":200,"data":"S1"})");
  cloud.SetReply("POST", "/api/auth/login/mobile", 200, token);
  cloud.SetReply("POST", "/api/auth/logout", 200, R"({"code":200})");
  cloud.SetReply("POST", "/api/auth/login/token/refresh", 200, token);
  cloud.SetReply("POST", "/api/auth/login/mobile-captchas/send", 200, R"({"code":200})");
  cloud.SetReply("GET", "/api/auth/user/info", 200, DefaultUserReply());
  cloud.SetReply("GET", "/api/auth/user/company/info", 200, DefaultTeamsReply());
  cloud.SetReply("POST", "/api/auth/user/company/choice", 200, R"({"code":200})");
  cloud.SetReply("POST", "/api/auth/scan-login/qrcode/create", 200,
                 std::string(R"({"code":200,"data":{"qrCodeId":")") + kCreatedQrCodeId +
                     R"(","expireTime":"2100-01-01 00:00:00"}})");
  cloud.SetReply("POST", "/api/auth/scan-login/qrcode/refresh", 200,
                 std::string(R"({"code":200,"data":{"qrCodeId":")") + kRefreshedQrCodeId + R"("}})");
  cloud.SetReply("GET", std::string("/api/auth/scan-login/") + kCreatedQrCodeId + "/qrcode", 200,
                 R"({"code":200,"data":{"status":"WAITING_SCANING"}})");
  cloud.SetReply("GET", "/api/auth/weixin/qrcode", 200,
                 std::string(R"({"code":200,"data":")") + kWechatRedirect + R"("})");
  cloud.SetReply("POST", "/api/auth/weixin/bind", 200, token);
}

std::string WechatQrPage(const std::string& qr_id) {
  return std::string("<html><body><div class=\"wrp_code\"><img class=\"qrcode lightBorder ") + kWechatQrMarker +
         qr_id + "\"/></div></body></html>";
}

std::string WechatQrPicture() {
  static const unsigned char kBytes[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0,   0,   0,   13,
                                         'I',  'H', 'D', 'R', 0,    0,    0,    1,    0,   0,   0,   1,
                                         8,    0,   0,   0,   0,    0x3a, 0x7e, 0x9b, 0x55, 0,   0,   0};
  return std::string(reinterpret_cast<const char*>(kBytes), sizeof(kBytes));
}

void ServeWechatDefaults(TestCloud& open_platform, TestCloud& long_poll) {
  open_platform.SetReply("GET", "/connect/qrconnect", 200, WechatQrPage(kWechatQrId), "text/html");
  open_platform.SetReply("GET", std::string("/connect/qrcode/") + kWechatQrId, 200, WechatQrPicture(), "image/png");
  long_poll.SetReply("GET", "/connect/l/qrconnect", 200, "window.wx_errcode=408;window.wx_code='';",
                     "text/javascript");
}

std::string ScanStatusPath(const std::string& code_id) { return "/api/auth/scan-login/" + code_id + "/qrcode"; }

std::string ScanStatusReply(const std::string& status) {
  std::string data = R"({"status":")" + status + "\"";
  if (status == "AUTHORIZED") {
    data += std::string(R"(,"token":")") + kScanToken + R"(","refreshToken":")" + kScanRefreshToken + "\"";
  }
  return R"({"code":200,"data":)" + data + "}}";
}

void ScriptScanStates(TestCloud& cloud, const std::string& code_id, const std::vector<std::string>& statuses,
                      bool held) {
  std::vector<TestCloud::Step> steps;
  for (const std::string& status : statuses) {
    steps.push_back({held ? TestCloud::Mode::kStall : TestCloud::Mode::kReply, 200, ScanStatusReply(status)});
  }
  cloud.SetScript("GET", ScanStatusPath(code_id), std::move(steps));
}

std::string WechatPollAnswer(int errcode, const std::string& auth_code) {
  return "window.wx_errcode=" + std::to_string(errcode) + ";window.wx_code='" + auth_code + "';";
}

void ScriptWechatStates(TestCloud& long_poll, const std::vector<int>& errcodes, const std::string& auth_code,
                        bool held) {
  std::vector<TestCloud::Step> steps;
  for (const int errcode : errcodes) {
    steps.push_back({held ? TestCloud::Mode::kStall : TestCloud::Mode::kReply, 200,
                     WechatPollAnswer(errcode, errcode == 405 ? auth_code : std::string())});
  }
  long_poll.SetScript("GET", "/connect/l/qrconnect", std::move(steps));
}

}  // namespace cloud_peer
