#include "request/request_host.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <mutex>
#include <utility>

#include "kvlog/log_fmt.h"
#include "utils/log_tag.h"

namespace request {
namespace {

std::mutex g_origins_mutex;
bool g_origins_read = false;

Origins& Record() {
  static Origins origins = DefaultOrigins();
  return origins;
}

// The record as the getters see it; it is fixed from the first read on.
const Origins& ReadOrigins() {
  std::lock_guard<std::mutex> lock(g_origins_mutex);
  g_origins_read = true;
  return Record();
}

}  // namespace

Origins DefaultOrigins() {
  Origins o;
  o.link_pro = "https://account.corvane.example";
  o.link_test = "http://account-test.corvane.example";
  o.wechat_appid_pro = "wx3a5f0c7e9b1d2468";
  o.wechat_appid_test = "wx8e2b4d6f0a1c3579";
  o.wechat_host_pro = "https://open.wechat.example";
  o.wechat_host_test = "http://open.wechat.example";
  o.wechat_open_platform_pro = "https://lp.open.wechat.example";
  o.wechat_open_platform_test = "http://lp.open.wechat.example";
  o.saas_pro = "https://saas.corvane.example";
  o.saas_test = "https://saas-test.corvane.example";
  o.update_pro = "https://update.corvane.example";
  o.update_test = "https://update-test.corvane.example";
  return o;
}

bool SetOrigins(const Origins& origins) {
  std::lock_guard<std::mutex> lock(g_origins_mutex);
  if (g_origins_read) {
    KVLOGE(utils::kLogTag, "origins already in use, not replaced");
    return false;
  }
  Record() = origins;
  return true;
}

std::string CaFileForUrl(const std::string& url) {
  std::string origin = url;
  if (!origin.empty() && origin.back() == '/') origin.pop_back();
  if (origin.empty()) return {};
  const Origins& o = ReadOrigins();
  const std::pair<const std::string*, const std::string*> pairs[] = {
      {&o.link_pro, &o.link_pro_ca},
      {&o.link_test, &o.link_test_ca},
      {&o.wechat_host_pro, &o.wechat_host_pro_ca},
      {&o.wechat_host_test, &o.wechat_host_test_ca},
      {&o.wechat_open_platform_pro, &o.wechat_open_platform_pro_ca},
      {&o.wechat_open_platform_test, &o.wechat_open_platform_test_ca},
      {&o.saas_pro, &o.saas_pro_ca},
      {&o.saas_test, &o.saas_test_ca},
      {&o.update_pro, &o.update_pro_ca},
      {&o.update_test, &o.update_test_ca},
  };
  for (const auto& p : pairs) {
    if (*p.first == origin) return *p.second;
  }
  return {};
}

}  // namespace request

bool IsProductEnv() {
  static const bool kIsPro = [] {
    const QString mode = qEnvironmentVariable("KVS_PRODUCT_MODE", "pro");
    KVLOGI(utils::kLogTag, "env KVS_PRODUCT_MODE: {}", mode.toStdString());
    return mode != "test";
  }();
  return kIsPro;
}

std::string GetLinkHost() {
  const auto& o = request::ReadOrigins();
  return IsProductEnv() ? o.link_pro : o.link_test;
}

std::string GetWechatAppid() {
  const auto& o = request::ReadOrigins();
  return IsProductEnv() ? o.wechat_appid_pro : o.wechat_appid_test;
}

std::string GetWechatHost() {
  const auto& o = request::ReadOrigins();
  return IsProductEnv() ? o.wechat_host_pro : o.wechat_host_test;
}

std::string GetWechatOpenPlatform() {
  const auto& o = request::ReadOrigins();
  return IsProductEnv() ? o.wechat_open_platform_pro : o.wechat_open_platform_test;
}

std::string GetZentorSaasHost() {
  const auto& o = request::ReadOrigins();
  return IsProductEnv() ? o.saas_pro : o.saas_test;
}

std::string GetUpdateHost() {
  const auto& o = request::ReadOrigins();
  return IsProductEnv() ? o.update_pro : o.update_test;
}
