#include "byod/client/byod_client.h"

#include <utility>

#include "byod/client/byod_client_impl.h"
#include "byod/client/version.h"
#include "byod/log_tag.h"
#include "kvlog/log_fmt.h"
#include "vexa/executor/executor.h"

namespace vexa {
namespace byod {

std::string GetVersionName() { return kVersionName; }

namespace client {

ByodClient::ByodClient(std::shared_ptr<vexa::v1::Executor> executor, CameraSessionTimings cameraTimings)
    : executor_(std::move(executor)) {
  executor_->Exec("ByodClient::ByodClient",
                  [this, cameraTimings] { impl_ = std::make_unique<ByodClientImpl>(cameraTimings); });
}

ByodClient::~ByodClient() {
  KVLOGI(kLogTag, "destruct {}", "~ByodClient");
  executor_->Exec("ByodClient::~ByodClient", [this] { impl_.reset(); });
}

std::string ByodClient::GetId() const { return "byod.client"; }
std::string ByodClient::GetPartnerId() const { return "byod.server"; }
std::vector<std::string> ByodClient::GetFeatures() const { return impl_->GetFeatures().GetFeatures(); }
nlohmann::json ByodClient::GetConfigInfo() const { return nullptr; }
std::string ByodClient::GetVersionName() const { return kVersionName; }

std::string ByodClient::InitSession(const std::string& sessionId, const vexa::v1::Context& context) {
  return impl_->InitSession(sessionId, context);
}

bool ByodClient::SetupSession(const std::string& sessionId, const std::string& config) {
  return impl_->SetupSession(sessionId, config);
}

void ByodClient::Disconnect(const std::string& sessionId) { impl_->Disconnect(sessionId); }

void ByodClient::Shutdown() {
  KVLOGI(kLogTag, "shutdown");
  impl_->Shutdown();
}

void ByodClient::SetListener(std::shared_ptr<IListener> listener) {
  executor_->Exec("ByodClient::SetListener", [&] { impl_->SetListener(std::move(listener)); });
}

std::vector<DeviceInfo> ByodClient::GetDeviceList() const {
  std::vector<DeviceInfo> list;
  executor_->Exec("ByodClient::GetDeviceList", [&] { list = impl_->GetDeviceList(); });
  return list;
}

std::unique_ptr<ICameraSession> ByodClient::CreateCameraSession(DeviceId id) {
  std::unique_ptr<ICameraSession> session;
  executor_->Exec("ByodClient::CreateCameraSession", [&] { session = impl_->CreateCameraSession(id); });
  return session;
}

std::unique_ptr<IMicSession> ByodClient::CreateMicSession(DeviceId id) {
  std::unique_ptr<IMicSession> session;
  executor_->Exec("ByodClient::CreateMicSession", [&] { session = impl_->CreateMicSession(id); });
  return session;
}

}  // namespace client
}  // namespace byod
}  // namespace vexa
