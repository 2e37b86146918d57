#include "request/login/login_replies.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/json_integer.h"
#include "request/mask_secrets.h"

namespace request {
namespace login_reply {

using nlohmann::json;

std::string ErrorText(const std::exception& e) {
  if (const auto* parse = dynamic_cast<const json::parse_error*>(&e)) {
    return "parse error at byte " + std::to_string(parse->byte);
  }
  return MaskSecrets(e.what());
}

std::string ReadSession(const std::string& body) {
  const json j = json::parse(body);
  return j.at("data").get<std::string>();
}

int ReadCode(const std::string& body) {
  const json j = json::parse(body);
  return platform::GetJsonInteger<int>(j.at("code"));
}

LinkSessionToken ReadToken(const std::string& body, int64_t now_s) {
  const json j = json::parse(body);
  const json& data = j.at("data");
  LinkSessionToken token;
  token.access_token = data.at("accessToken").get<std::string>();
  token.refresh_token = data.at("refreshToken").get<std::string>();
  const uint64_t expires_in = platform::GetJsonInteger<uint64_t>(data.at("expiresIn"));
  const uint64_t room = static_cast<uint64_t>(std::numeric_limits<int64_t>::max() - std::max<int64_t>(now_s, 0));
  token.expiry = expires_in > room ? std::numeric_limits<int64_t>::max() : now_s + static_cast<int64_t>(expires_in);
  return token;
}

std::string MaskMobile(const std::string& mobile) {
  if (mobile.size() < 3) return mobile;
  std::string out = mobile.substr(0, 3) + "****";
  if (mobile.size() > 7) out += mobile.substr(7);
  return out;
}

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

UserReply ReadUser(const std::string& body) {
  UserReply r;
  const std::string safe_body = MaskSecrets(body);
  const json j = json::parse(body);
  r.code = platform::GetJsonInteger<int>(j.at("code"));
  if (r.code != 200) return r;
  const json& data = j.at("data");
  auto user = std::make_shared<LinkSessionUser>();
  user->user_id = data.at("userId").get<std::string>();
  user->mobile = Q(data.at("mobile").get<std::string>());
  try {
    user->display_name = Q(data.at("displayName").get<std::string>());
    user->avatar = Q(data.at("avatar").get<std::string>());
  } catch (const std::exception& e) {
    r.logs.emplace_back('W', "json error, ec: " + ErrorText(e) + ", json_str: " + safe_body);
  }
  auto team = std::make_shared<LinkSessionTeam>();
  try {
    const json& company = data.at("company");
    team->company_id = company.at("companyId").get<std::string>();
    team->company_code = company.at("companyCode").get<std::string>();
    team->company_name = Q(company.value("companyName", std::string()));
    team->short_name = Q(company.value("shortName", std::string()));
  } catch (const std::exception& e) {
    r.logs.emplace_back('W', "team json error, ec: " + ErrorText(e) + ", json_str: " + safe_body);
  }
  try {
    const json& company = data.at("company");
    const std::string avatar = company.at("avatar").get<std::string>();
    if (!avatar.empty()) user->avatar = Q(avatar);
    const std::string realname = company.at("realname").get<std::string>();
    if (!realname.empty()) user->display_name = Q(realname);
  } catch (const std::exception& e) {
    r.logs.emplace_back('E', "avatar get fail, json error, ec: " + ErrorText(e));
  }
  try {
    const json& company = data.at("company");
    team->identity_id = company.at("identityId").get<std::string>();
    team->identity_type = platform::GetJsonInteger<int>(company.at("identityType")) == 1;
  } catch (const std::exception& e) {
    team.reset();
    r.logs.emplace_back('E', "team json error, ec: " + ErrorText(e) + ", json_str: " + safe_body);
  }
  if (user->display_name.isEmpty()) user->display_name = Q(MaskMobile(user->mobile.toStdString()));
  r.user = user;
  r.team = team;
  return r;
}

TeamsReply ReadTeams(const std::string& body) {
  TeamsReply r;
  const json j = json::parse(body);
  r.code = platform::GetJsonInteger<int>(j.at("code"));
  if (r.code != 200) return r;
  const auto& data = j.at("data").get_ref<const json::array_t&>();
  for (const json& element : data) {
    auto team = std::make_shared<LinkSessionTeam>();
    try {
      team->identity_type = platform::GetJsonInteger<int>(element.at("identityType")) == 1;
      team->identity_id = element.at("identityId").get<std::string>();
      team->company_name = Q(element.at("companyName").get<std::string>());
      team->short_name = Q(element.at("shortName").get<std::string>());
      team->logo = Q(element.at("logo").get<std::string>());
      team->company_id = element.at("companyId").get<std::string>();
    } catch (const std::exception& e) {
      if (team->identity_id.empty()) {
        r.logs.push_back("team parse fail, josn str: " + MaskSecrets(element.dump(-1, ' ', false, json::error_handler_t::replace)) +
                         ", ec: " + ErrorText(e));
        continue;
      }
    }
    r.teams.push_back(team);
  }
  // Identity type 1 first; the same unstable partition as the service's client always made.
  auto front = r.teams.begin();
  auto back = r.teams.end();
  for (;;) {
    while (front != back && (*front)->identity_type) ++front;
    while (front != back && !(*(back - 1))->identity_type) --back;
    if (front == back) break;
    --back;
    std::iter_swap(front, back);
    ++front;
  }
  return r;
}

}  // namespace login_reply
}  // namespace request
