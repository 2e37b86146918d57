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
};

// The built-in record.
Origins DefaultOrigins();

// Replaces the record; only before the first getter has read it (tests point
// every origin at loopback). False, and nothing changed, afterwards.
bool SetOrigins(const Origins& origins);

}  // namespace request

// False only when KVS_PRODUCT_MODE is exactly "test"; read once per process.
bool IsProductEnv();
std::string GetLinkHost();
std::string GetWechatAppid();
std::string GetWechatHost();
std::string GetWechatOpenPlatform();
std::string GetZentorSaasHost();
