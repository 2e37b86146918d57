// The receiver's cameras and microphones as this computer's devices.
#pragma once

#include <QMetaType>
#include <QObject>
#include <cstdint>
#include <memory>
#include <vector>

#include "orrin/listener/byod_client_listener.h"

using BYODDeviceInfos = std::vector<kvs::utils::BYODDeviceInfo>;
using BYODPreviewData = std::shared_ptr<std::vector<unsigned char>>;
using BYODVideoPreviewData = std::shared_ptr<virtual_device::IVideoFrame>;
using BYODAudioPreviewData = std::shared_ptr<virtual_device::IAudioFrame>;

class BYODClientService : public QObject, public kvs::IBYODClientListener {
  Q_OBJECT

 public:
  explicit BYODClientService(QObject* parent = nullptr);

  void OnInitSuccess(std::shared_ptr<kvs::BYODClientManager> manager) override;
  void OnCameraDataUpdate(std::shared_ptr<virtual_device::IVideoFrame> frame) override {
    emit CameraPreviewDataUpdate(std::move(frame));
  }
  void OnMicDataUpdate(std::shared_ptr<virtual_device::IAudioFrame> frame) override {
    emit MicPreviewDataUpdate(std::move(frame));
  }
  void OnStarted(uint64_t device_id) override;
  void OnStopped(uint64_t device_id) override;
  void OnError(uint64_t device_id, int code) override;
  void OnDeviceListChanged(std::vector<kvs::utils::BYODDeviceInfo> devices) override;
  using kvs::IBYODClientListener::OnError;
  using kvs::IBYODClientListener::OnStarted;
  using kvs::IBYODClientListener::OnStopped;

  // The list comes as DeviceListResponse before this returns.
  void QueryDeviceList();
  void Start(uintptr_t device_id);
  void Stop(uintptr_t device_id);
  bool IsReceiverSupport();
  void EnableRotation180(bool enable);
  void SetEnablePreviewData(bool enable);

 signals:
  void DeviceListResponse(BYODDeviceInfos device_list);
  void Started(uintptr_t device_id);
  void Stoped(uintptr_t device_id);
  void Errored(uintptr_t device_id, int error_code);
  void CameraPreviewDataUpdate(BYODVideoPreviewData);
  void MicPreviewDataUpdate(BYODAudioPreviewData);
  void InitSuccess();

 private:
  void EmitFiltered(const std::vector<kvs::utils::BYODDeviceInfo>& devices);

  std::shared_ptr<kvs::BYODClientManager> manager_;
};

Q_DECLARE_METATYPE(BYODDeviceInfos)
Q_DECLARE_METATYPE(BYODPreviewData)
Q_DECLARE_METATYPE(BYODVideoPreviewData)
Q_DECLARE_METATYPE(BYODAudioPreviewData)
