#include "ovx_http/option.h"

namespace ovx_http {
namespace {

void InstallFlag(std::shared_ptr<bool>& slot, bool value, bool force) {
  if (force || !slot) slot = std::make_shared<bool>(value);
}

}  // namespace

RequestOption::RequestOption() = default;
RequestOption::RequestOption(const RequestOption& other) = default;
RequestOption& RequestOption::operator=(const RequestOption& other) = default;
RequestOption::~RequestOption() = default;

void RequestOption::SetUrl(const std::string& url, Method method) {
  url_ = url;
  method_ = method;
}

void RequestOption::SetBody(const std::string& body) { body_ = body; }

void RequestOption::SetHeaders(const std::map<std::string, std::string>& headers) { headers_ = headers; }

void RequestOption::SetConnectTimeout(long ms, bool force) {
  if (force || connect_timeout_ < 0) connect_timeout_ = ms;
}

void RequestOption::SetFollowLocation(bool value, bool force) { InstallFlag(follow_location_, value, force); }

void RequestOption::SetProxyEnable(bool value, bool force) { InstallFlag(proxy_enable_, value, force); }

void RequestOption::SetEnableCertificateVerify(bool value, bool force) {
  InstallFlag(certificate_verify_, value, force);
}

void RequestOption::SetCaFile(const std::string& path, bool force) {
  if (force || !ca_file_) ca_file_ = std::make_shared<std::string>(path);
}

}  // namespace ovx_http
