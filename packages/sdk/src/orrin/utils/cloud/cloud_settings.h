// Where the SDK's cloud requests go and how they identify the client. One
// process-wide record; its users take a copy when they are built.
#pragma once

#include <string>

namespace kvs::utils {

struct CloudSettings {
  std::string token_base_url;      // token service origin
  std::string link_code_base_url;  // link-code service origin
  std::string ca_file;             // PEM authorities; empty: libcurl's default
  std::string client_id;           // never logged
  std::string client_secret;       // never logged
};

CloudSettings DefaultCloudSettings();
// The current record (the defaults until SetCloudSettings is called).
CloudSettings GetCloudSettings();
void SetCloudSettings(const CloudSettings& settings);

}  // namespace kvs::utils
