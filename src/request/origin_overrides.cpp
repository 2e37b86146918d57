#include "request/origin_overrides.h"

#include <QString>
#include <QUrl>
#include <QtGlobal>
#include <string>

#include "kvlog/log_fmt.h"
#include "request/request_host.h"
#include "utils/log_tag.h"

namespace request {
namespace {

// The origin of the text ("scheme://host[:port]"); empty unless it is one.
std::string OriginOf(const QString& text) {
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
    return {};
  if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https")) return {};
  if (!url.path().isEmpty() && url.path() != QLatin1String("/")) return {};
  return url.toString(QUrl::RemovePath | QUrl::StripTrailingSlash).toStdString();
}

}  // namespace

bool ApplyOriginOverrides() {
  struct Entry {
    const char* name;
    std::string Origins::*pro;
    std::string Origins::*test;
    std::string Origins::*pro_ca;
    std::string Origins::*test_ca;
  };
  const Entry entries[] = {
      {"CORVANE_ACCOUNT_ORIGIN", &Origins::link_pro, &Origins::link_test, &Origins::link_pro_ca,
       &Origins::link_test_ca},
      {"CORVANE_WECHAT_ORIGIN", &Origins::wechat_host_pro, &Origins::wechat_host_test, &Origins::wechat_host_pro_ca,
       &Origins::wechat_host_test_ca},
      {"CORVANE_WECHAT_POLL_ORIGIN", &Origins::wechat_open_platform_pro, &Origins::wechat_open_platform_test,
       &Origins::wechat_open_platform_pro_ca, &Origins::wechat_open_platform_test_ca},
  };
  const std::string ca = qEnvironmentVariable("CORVANE_CLOUD_CA").toStdString();
  Origins origins = DefaultOrigins();
  bool any = false;
  for (const Entry& e : entries) {
    const QString value = qEnvironmentVariable(e.name);
    if (value.isEmpty()) continue;
    const std::string origin = OriginOf(value);
    if (origin.empty()) {
      KVLOGE(utils::kLogTag, "{} is not an http or https origin, no origin replaced", e.name);
      return false;
    }
    origins.*e.pro = origin;
    origins.*e.test = origin;
    origins.*e.pro_ca = ca;
    origins.*e.test_ca = ca;
    KVLOGI(utils::kLogTag, "{}: {}", e.name, origin);
    any = true;
  }
  if (!any) return true;
  return SetOrigins(origins);
}

}  // namespace request
