// The verification code the receiver asks for before guarded operations.
#pragma once

#include <QObject>
#include <cstdint>
#include <memory>
#include <string>

#include "orrin/listener/code_verify_client_listener.h"

class CodeVerifyClientService : public QObject, public kvs::ICodeVerifyClientListener {
  Q_OBJECT

 public:
  explicit CodeVerifyClientService(QObject* parent = nullptr) : QObject(parent) {}

  void OnInitSuccess(std::shared_ptr<kvs::CodeVerifyClientManager> manager) override;
  void OnChecked(bool passed) override;
  void OnTimeout() override;

  int GetLength();
  uint32_t GetVerifyType(kvs::utils::CodeVerifyOpera opera);
  bool Apply(kvs::utils::CodeVerifyOpera opera);
  // The code is never logged.
  void Check(const std::string& code);
  bool IsReceiverSupport();
  void Abandon();

 signals:
  void Checked(bool ok);
  void Timeout();
  void ApplySignal();
  void AbandonSignal();
  void InitSuccess();

 private:
  std::shared_ptr<kvs::CodeVerifyClientManager> manager_;
};
