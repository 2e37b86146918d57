#include "orrin/object/code_verify_client_obj.h"

#include <algorithm>

#include "code_verify/client/code_verify_client.h"
#include "kvlog/log_fmt.h"
#include "orrin/controller/controller.h"
#include "orrin/log_tag.h"
#include "vexa/protocol/vexa.h"
#include "orrin/object/sdk_trace.h"

namespace kvs {

namespace {

#define VERIFY_TRACE(name) SdkTrace trace_scope_(name)

std::string OperationName(utils::CodeVerifyOpera opera) {
  switch (opera) {
    case utils::CodeVerifyOpera::kFileShare:
      return "file_share";
    case utils::CodeVerifyOpera::kBYOD:
      return "byod";
    case utils::CodeVerifyOpera::kDeviceControl:
      return "device_control";
  }
  return {};
}

}  // namespace

class CodeVerifyClientObj::CodeVerifyClientListener : public vexa::verify::CodeVerifyClient::IListener {
 public:
  explicit CodeVerifyClientListener(std::weak_ptr<CodeVerifyClientObj> object) : object_(std::move(object)) {}

  void OnChecked(const vexa::SessionId&, bool passed) override {
    VERIFY_TRACE("OnChecked");
    if (end_.IsSet()) return;
    if (auto object = object_.lock()) {
      if (object->listener_) object->listener_->OnChecked(passed);
    }
  }
  void OnTimeout(const vexa::SessionId&) override {
    VERIFY_TRACE("OnTimeout");
    if (end_.IsSet()) return;
    if (auto object = object_.lock()) {
      if (object->listener_) object->listener_->OnTimeout();
    }
  }

 private:
  std::weak_ptr<CodeVerifyClientObj> object_;
  EndFlag end_ = EndFlagOf(object_);
};

CodeVerifyClientObj::CodeVerifyClientObj() = default;

CodeVerifyClientObj::~CodeVerifyClientObj() { VERIFY_TRACE("~CodeVerifyClientObj"); }

void CodeVerifyClientObj::Init(std::shared_ptr<ICodeVerifyClientListener> listener,
                               std::weak_ptr<vexa::v1::Vexa> session) {
  VERIFY_TRACE("Init");
  session_ = std::move(session);
  listener_ = std::move(listener);
  InitCodeVerifyClientObj();
}

void CodeVerifyClientObj::InitCodeVerifyClientObj() {
  VERIFY_TRACE("InitCodeVerifyClientObj");
  auto vexa = session_.lock();
  if (!vexa) {
    KVLOGE(kLogTag, "init CodeVerify fail, vexa is nullptr");
    return;
  }
  client_ = std::make_shared<vexa::verify::CodeVerifyClient>(vexa->GetExecutor());
  client_->SetListener(std::make_shared<CodeVerifyClientListener>(weak_from_this()));
  vexa->AddService(client_);
}

std::string CodeVerifyClientObj::GetSessionId() {
  auto vexa = session_.lock();
  if (!vexa) return {};
  const auto sessions = vexa->GetAllSessions();
  return sessions.empty() ? std::string() : sessions.front();
}

uint8_t CodeVerifyClientObj::GetLength() {
  VERIFY_TRACE("GetLength");
  if (!client_) return 0;
  return client_->GetCodeVerifyLength(GetSessionId());
}

bool CodeVerifyClientObj::Apply(utils::CodeVerifyOpera opera) {
  VERIFY_TRACE("Apply");
  if (!client_) return false;
  return client_->Apply(GetSessionId(), OperationName(opera));
}

uint32_t CodeVerifyClientObj::GetVerifyType(utils::CodeVerifyOpera opera) {
  VERIFY_TRACE("GetVerifyType");
  if (!client_) return vexa::verify::kUnknown;
  const uint32_t type = client_->GetVerifyType(GetSessionId(), OperationName(opera));
  return type <= vexa::verify::kDouble ? type : static_cast<uint32_t>(vexa::verify::kUnknown);
}

void CodeVerifyClientObj::Check(const std::string& code) {
  VERIFY_TRACE("Check");
  if (!client_) return;
  client_->CheckCodeVerify(GetSessionId(), code);
}

void CodeVerifyClientObj::Abandon() {
  VERIFY_TRACE("Abandon");
  if (!client_) return;
  client_->Abandon(GetSessionId());
}

bool CodeVerifyClientObj::IsReceiverSupport() {
  VERIFY_TRACE("IsReceiverSupport");
  auto vexa = session_.lock();
  if (!vexa || !client_) return false;
  const auto services = vexa->GetAvailableServices(GetSessionId());
  return std::find(services.begin(), services.end(), vexa::verify::CodeVerifyClient::Id()) != services.end();
}

}  // namespace kvs
