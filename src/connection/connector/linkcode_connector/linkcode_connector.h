// Resolves a link code in the cloud into the connect code it stands for.
#pragma once

#include <QObject>
#include <functional>
#include <mutex>
#include <string>

#include "connection/connector/iconnector.h"
#include "orrin/utils/pincode/code_parser.h"

namespace connection {

class LinkCodeConnector : public QObject, public IConnector {
  Q_OBJECT

 public:
  using Resolver = std::function<kvs::utils::LinkCodeInfo(const std::string& link_code, unsigned timeout_ms)>;

  explicit LinkCodeConnector(std::string link_code, QObject* parent = nullptr);

  int SyncConnect() override;
  // Does not interrupt a resolution in progress.
  void Cancel() override;
  std::string GetPinCode();

  // The resolution and its limit; the SDK's resolver and 4000 ms by default.
  Resolver resolver;
  unsigned resolve_timeout_ms = 4000;

 private:
  std::mutex pin_mutex_;
  std::string pin_code;
  const std::string link_code;
};

}  // namespace connection
