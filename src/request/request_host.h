// The origins of the cloud services, production or test as the environment
// chose at first use, and the two WeChat application ids.
#pragma once

#include <string>

namespace request {

// Production and test value of every service; origins have no trailing "/".
struct Origins {
  std::string link_pro;
  std::string link_test;
  std::string wechat_appid_pro;
  std::string wechat_appid_test;
  std::string wechat_host_pro;
  std::string wechat_host_test;
  std::string wechat_open_platform_pro;
  std::string wechat_open_platform_test;
  std::string saas_pro;
  std::string saas_test;
  std::string update_pro;
  std::string update_test;
  // PEM file of the authorities that HTTPS requests to the origin beside it
  // trust; empty: the system store.
  std::string link_pro_ca;
  std::string link_test_ca;
  std::string wechat_host_pro_ca;
  std::string wechat_host_test_ca;
  std::string wechat_open_platform_pro_ca;
  std::string wechat_open_platform_test_ca;
  std::string saas_pro_ca;
  std::string saas_test_ca;
  std::string update_pro_ca;
  std::string update_test_ca;
};

// The built-in record.
Origins DefaultOrigins();

// Replaces the record; only before the first getter has read it (tests point
// every origin at loopback). False, and nothing changed, afterwards.
bool SetOrigins(const Origins& origins);

// The CA file of the origin the url names (scheme, host and port, an optional
// trailing "/"); empty for any other url.
std::string CaFileForUrl(const std::string& url);

}  // namespace request

// False only when KVS_PRODUCT_MODE is exactly "test"; read once per process.
bool IsProductEnv();
std::string GetLinkHost();
std::string GetWechatAppid();
std::string GetWechatHost();
std::string GetWechatOpenPlatform();
std::string GetZentorSaasHost();
// The update service's check and installer origin.
std::string GetUpdateHost();
