#include "orrin/utils/cloud/cloud_settings.h"

#include <mutex>

namespace kvs::utils {
namespace {

std::mutex& Lock() {
  static std::mutex lock;
  return lock;
}

CloudSettings& Current() {
  static CloudSettings settings = DefaultCloudSettings();
  return settings;
}

}  // namespace

CloudSettings DefaultCloudSettings() {
  CloudSettings settings;
  settings.token_base_url = "https://pauth.corvane.example";
  settings.link_code_base_url = "https://center.corvane.example";
  settings.client_id = "87f2e8b2-ed35-4eaf-a264-874d76342bd2";
  settings.client_secret = "Jho5dvjrMMn1IoTw";
  return settings;
}

CloudSettings GetCloudSettings() {
  std::lock_guard<std::mutex> guard(Lock());
  return Current();
}

void SetCloudSettings(const CloudSettings& settings) {
  std::lock_guard<std::mutex> guard(Lock());
  Current() = settings;
}

}  // namespace kvs::utils
