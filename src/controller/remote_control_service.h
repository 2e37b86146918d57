// Touches on the receiver drive this computer's pointer and keyboard.
#pragma once

#include <QObject>
#include <memory>

#include "orrin/listener/remote_control_listener.h"

class RemoteControlService : public QObject, public kvs::IRemoteControlListener {
  Q_OBJECT

 public:
  explicit RemoteControlService(QObject* parent = nullptr) : QObject(parent) {}

  void OnInitSuccess(std::shared_ptr<kvs::RemoteControlManager> manager) override;
  void OnStarted() override;
  void OnStopped() override;
  void OnEnabled(bool enabled) override;
  void OnDenied(kvs::utils::DeniedReasonCode reason) override;
  void OnError(int error) override;

  void Start();
  void Stop();
  bool HasStarted() const;
  bool IsReceiverSupport();
  void SetTargetScreen(unsigned long display_id);

 signals:
  void Started();
  void Stopped();
  void InitSuccess();

 private:
  std::shared_ptr<kvs::RemoteControlManager> manager_;
};
