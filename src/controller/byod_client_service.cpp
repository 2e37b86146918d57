#include "controller/byod_client_service.h"

#include <cstdio>
#include <iostream>

#include "kvlog/log_fmt.h"
#include "orrin/manager/byod_client_manager.h"
#include "utils/log_tag.h"

using utils::kLogTag;

namespace {
// The SDK's own shared devices, never offered to the user.
constexpr char kSharingCamera[] = "Sharing Camera";
constexpr char kSharingMicrophone[] = "Sharing Microphone";
}  // namespace

BYODClientService::BYODClientService(QObject* parent) : QObject(parent) {
  qRegisterMetaType<BYODDeviceInfos>("BYODDeviceInfos");
  qRegisterMetaType<BYODPreviewData>("BYODPreviewData");
  qRegisterMetaType<kvs::utils::BYODDataType>("BYODDataType");
  qRegisterMetaType<BYODVideoPreviewData>("BYODVideoPreviewData");
  qRegisterMetaType<BYODAudioPreviewData>("BYODAudioPreviewData");
  qRegisterMetaType<uintptr_t>("uintptr_t");
}

void BYODClientService::OnInitSuccess(std::shared_ptr<kvs::BYODClientManager> manager) {
  KVLOGI(kLogTag, "BYOD Client OnInitSuccess");
  manager_ = std::move(manager);
  emit InitSuccess();
}

void BYODClientService::OnStarted(uint64_t device_id) {
  std::cout << "OnStarted : " << device_id << std::endl;
  emit Started(device_id);
}

void BYODClientService::OnStopped(uint64_t device_id) {
  std::cout << "OnStoped : " << device_id << std::endl;
  emit Stoped(device_id);
}

void BYODClientService::OnError(uint64_t device_id, int code) {
  std::cout << "OnError : " << device_id << " " << code << std::endl;
  emit Errored(device_id, code);
}

void BYODClientService::OnDeviceListChanged(std::vector<kvs::utils::BYODDeviceInfo> devices) {
  EmitFiltered(devices);
}

void BYODClientService::EmitFiltered(const std::vector<kvs::utils::BYODDeviceInfo>& devices) {
  KVLOGI(kLogTag, "Controller call QueryDeviceList callback size {}", devices.size());
  BYODDeviceInfos kept;
  for (const auto& device : devices) {
    if (device.name == kSharingCamera || device.name == kSharingMicrophone) continue;
    KVLOGI(kLogTag, "devicelist item: {} {}", device.name, device.id);
    kept.push_back(device);
  }
  emit DeviceListResponse(kept);
}

void BYODClientService::QueryDeviceList() {
  KVLOGI(kLogTag, "Controller call QueryDeviceList");
  EmitFiltered(manager_ ? manager_->QueryDeviceList() : std::vector<kvs::utils::BYODDeviceInfo>{});
  KVLOGI(kLogTag, "Controller call QueryDeviceList end");
}

void BYODClientService::Start(uintptr_t device_id) {
  KVLOGI(kLogTag, "Controller call Start {}", device_id);
  if (manager_) manager_->Start(device_id);
  KVLOGI(kLogTag, "Controller call Start end");
}

void BYODClientService::Stop(uintptr_t device_id) {
  KVLOGI(kLogTag, "Controller call Stop {}", device_id);
  if (manager_) manager_->Stop(device_id);
  KVLOGI(kLogTag, "Controller call Stop end");
}

bool BYODClientService::IsReceiverSupport() {
  KVLOGI(kLogTag, "Controller call IsReceiverSupport");
  const bool result = manager_ && manager_->IsReceiverSupport();
  KVLOGI(kLogTag, "Controller call IsReceiverSupport end {}", result);
  return result;
}

void BYODClientService::EnableRotation180(bool enable) {
  KVLOGI(kLogTag, "Controller call EnableRotation180 {}", enable);
  if (manager_) manager_->EnableRotation180(enable);
  KVLOGI(kLogTag, "Controller call EnableRotation180 end");
}

void BYODClientService::SetEnablePreviewData(bool enable) {
  KVLOGI(kLogTag, "Controller call SetEnablePreviewData {}", enable);
  if (manager_) manager_->SetEnableHookCameraData(enable);
  KVLOGI(kLogTag, "Controller call SetEnablePreviewData end");
}
