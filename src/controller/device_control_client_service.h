// Adds the device-control feature to the session; it has no requests.
#pragma once

#include <QMetaType>
#include <QObject>
#include <memory>
#include <vector>

#include "device_control/common/error_code.h"
#include "device_control/controller/camera/camera_controller.h"
#include "device_control/controller/mic/mic_controller.h"
#include "device_control/controller/speaker/speaker_controller.h"
#include "kvlog/log_fmt.h"
#include "orrin/listener/device_control_client_listener.h"
#include "utils/log_tag.h"

class DeviceControlClientService : public QObject, public kvs::IDeviceControlClientListener {
  Q_OBJECT

 public:
  explicit DeviceControlClientService(QObject* parent = nullptr) : QObject(parent) {
    qRegisterMetaType<std::vector<vexa::ctrl::SpeakerInfo>>("SpeakerInfos");
    qRegisterMetaType<std::vector<vexa::ctrl::CameraInfo>>("CameraInfos");
    qRegisterMetaType<vexa::ctrl::PtzMode>("PtzMode");
    qRegisterMetaType<std::vector<vexa::ctrl::PresetInfo>>("PresetsInfos");
    qRegisterMetaType<std::vector<vexa::ctrl::PtzMode>>("PtzModeInfos");
    qRegisterMetaType<std::vector<vexa::ctrl::MicInfo>>("MicInfos");
    qRegisterMetaType<vexa::ctrl::ErrorCode>("DevCtrlErr");
  }

  void OnInitSuccess(std::shared_ptr<kvs::DeviceControlClientManager> manager) override {
    KVLOGI(utils::kLogTag, "OnInitSuccess DeviceControlClient");
    manager_ = std::move(manager);
    emit InitSuccess();
  }

 signals:
  void InitSuccess();

 private:
  std::shared_ptr<kvs::DeviceControlClientManager> manager_;
};
