// The end of every chain: opens the transport session through the SDK
// object, by address or by connect code, and blocks until the SDK reports
// the outcome or the connector is cancelled.
#pragma once

#include <QObject>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "connection/connector/iconnector.h"
#include "connection/device_info.h"

class SdkObj;

namespace connection {

class VexaConnector : public QObject, public IConnector {
  Q_OBJECT

 public:
  VexaConnector(std::weak_ptr<SdkObj> sdk, IpInfo ip_info, QObject* parent = nullptr);
  VexaConnector(std::weak_ptr<SdkObj> sdk, std::string code, QObject* parent = nullptr);
  ~VexaConnector() override;

  int SyncConnect() override;
  void Cancel() override;
  std::vector<std::string> GetSupportDynamicKeys() override;

 private:
  void InitConnection();

  bool done = false;
  int error = 0;
  std::mutex mutex;
  IpInfo ip_info;
  std::string code;
  std::condition_variable done_cond;
  std::weak_ptr<SdkObj> sdk;
  std::atomic<bool> waiting{false};
  QMetaObject::Connection outcome_connection_;
};

}  // namespace connection
