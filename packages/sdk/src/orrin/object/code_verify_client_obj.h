// The code-verify feature: a code-verify client registered with the SDK's
// transport, always driven for the facade's first session, reporting
// verdicts to the application's listener on the executor's External unit.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "orrin/controller/end_flag.h"
#include "orrin/listener/code_verify_client_listener.h"
#include "orrin/utils/sdk_types.h"

namespace vexa {
namespace v1 {
class Vexa;
}
namespace verify {
class CodeVerifyClient;
}
}  // namespace vexa

namespace kvs {

class CodeVerifyClientObj : public std::enable_shared_from_this<CodeVerifyClientObj> {
 public:
  class CodeVerifyClientListener;

  CodeVerifyClientObj();
  ~CodeVerifyClientObj();
  CodeVerifyClientObj(const CodeVerifyClientObj&) = delete;
  CodeVerifyClientObj& operator=(const CodeVerifyClientObj&) = delete;

  // Before Init: the end flag of the controller that owns the object.
  void SetEndFlag(EndFlag flag) { end_ = std::move(flag); }
  const EndFlag& GetEndFlag() const { return end_; }
  // The object must already be owned by a shared pointer.
  void Init(std::shared_ptr<ICodeVerifyClientListener> listener, std::weak_ptr<vexa::v1::Vexa> session);
  uint8_t GetLength();
  bool Apply(utils::CodeVerifyOpera opera);
  // 0, 1 or 2; 255 for anything else.
  uint32_t GetVerifyType(utils::CodeVerifyOpera opera);
  // The verdict comes through the listener's OnChecked.
  void Check(const std::string& code);
  void Abandon();
  bool IsReceiverSupport();
  // The facade's first session; empty without one.
  std::string GetSessionId();

 private:
  void InitCodeVerifyClientObj();

  EndFlag end_;
  std::weak_ptr<vexa::v1::Vexa> session_;
  std::shared_ptr<vexa::verify::CodeVerifyClient> client_;
  std::shared_ptr<ICodeVerifyClientListener> listener_;
};

}  // namespace kvs
