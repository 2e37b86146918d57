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
}

}  // namespace cloud_peer
