#include "request/origins_file.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>

namespace request {

bool ReadOriginsFile(const std::string& path, Origins* origins, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = "cannot read " + path;
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    *error = "not a JSON object";
    return false;
  }
  Origins read = *origins;
  const std::map<std::string, std::string*> origin_fields = {
      {"link_pro", &read.link_pro},
      {"link_test", &read.link_test},
      {"wechat_host_pro", &read.wechat_host_pro},
      {"wechat_host_test", &read.wechat_host_test},
      {"wechat_open_platform_pro", &read.wechat_open_platform_pro},
      {"wechat_open_platform_test", &read.wechat_open_platform_test},
      {"saas_pro", &read.saas_pro},
      {"saas_test", &read.saas_test},
      {"update_pro", &read.update_pro},
      {"update_test", &read.update_test},
  };
  const std::map<std::string, std::string*> other_fields = {
      {"wechat_appid_pro", &read.wechat_appid_pro},
      {"wechat_appid_test", &read.wechat_appid_test},
      {"link_pro_ca", &read.link_pro_ca},
      {"link_test_ca", &read.link_test_ca},
      {"wechat_host_pro_ca", &read.wechat_host_pro_ca},
      {"wechat_host_test_ca", &read.wechat_host_test_ca},
      {"wechat_open_platform_pro_ca", &read.wechat_open_platform_pro_ca},
      {"wechat_open_platform_test_ca", &read.wechat_open_platform_test_ca},
      {"saas_pro_ca", &read.saas_pro_ca},
      {"saas_test_ca", &read.saas_test_ca},
      {"update_pro_ca", &read.update_pro_ca},
      {"update_test_ca", &read.update_test_ca},
  };
  for (const auto& item : j.items()) {
    if (!item.value().is_string()) {
      *error = "\"" + item.key() + "\" is not a string";
      return false;
    }
    const std::string value = item.value().get<std::string>();
    if (const auto o = origin_fields.find(item.key()); o != origin_fields.end()) {
      if (value.rfind("https://", 0) != 0 && value.rfind("http://", 0) != 0) {
        *error = "\"" + item.key() + "\" is not an http(s) origin";
        return false;
      }
      *o->second = value;
    } else if (const auto f = other_fields.find(item.key()); f != other_fields.end()) {
      const bool is_ca = item.key().size() > 3 && item.key().compare(item.key().size() - 3, 3, "_ca") == 0;
      std::error_code ec;
      if (is_ca && !value.empty() && !std::filesystem::is_regular_file(value, ec)) {
        *error = "\"" + item.key() + "\" names no file";
        return false;
      }
      *f->second = value;
    } else {
      *error = "unknown key \"" + item.key() + "\"";
      return false;
    }
  }
  *origins = read;
  return true;
}

std::string UseOriginsFileFromEnvironment() {
  const char* path = std::getenv(kOriginsFileVariable);
  if (!path || !*path) return std::string();
  Origins origins = DefaultOrigins();
  std::string error;
  if (!ReadOriginsFile(path, &origins, &error)) {
    return std::string("cloud origins file ignored: ") + error;
  }
  if (!SetOrigins(origins)) return "cloud origins file ignored: origins already in use";
  return std::string("cloud origins from ") + path;
}

}  // namespace request
