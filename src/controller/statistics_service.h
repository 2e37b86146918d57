// Live sending statistics of the session.
#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <string>

#include "orrin/listener/statistics_listener.h"

class StatisticsService : public QObject, public kvs::IStatisticstener {
  Q_OBJECT

 public:
  explicit StatisticsService(QObject* parent = nullptr) : QObject(parent) {}

  void OnInitSuccess(std::shared_ptr<kvs::StatisticsManager> manager) override;
  void OnSendFrameRateUpdate(uint32_t frames) override { emit SendFrameRateUpdate(frames); }
  void OnNetworkDelayUpdate(uint32_t milliseconds) override { emit NetworkDelayUpdate(milliseconds); }
  void OnEncoderChanged(const std::string& name) override { emit EncoderChange(name); }
  void OnCapturerChanged(const std::string& name) override { emit CapturerChange(name); }
  void OnBitrate(uint32_t bytes) override { emit BitrateUpdate(bytes); }
  void OnStarted() override {}
  void OnStopped() override {}
  void OnDenied(kvs::utils::DeniedReasonCode) override {}
  void OnError(int) override {}

  void Start();

 signals:
  void SendFrameRateUpdate(uint frame_rate);
  void NetworkDelayUpdate(uint delay_ms);
  void EncoderChange(std::string name);
  void CapturerChange(std::string name);
  void BitrateUpdate(uint32_t value);
  void InitSuccess();

 private:
  std::shared_ptr<kvs::StatisticsManager> manager_;
};
