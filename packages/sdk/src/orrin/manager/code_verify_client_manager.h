// The application's handle of the code-verify feature: forwards to the
// object while it lives, answers the defaults once it is gone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "orrin/utils/sdk_types.h"

namespace kvs {

class CodeVerifyClientObj;

class CodeVerifyClientManager {
 public:
  explicit CodeVerifyClientManager(const std::shared_ptr<CodeVerifyClientObj>& object);

  uint8_t GetLength();
  uint32_t GetVerifyType(utils::CodeVerifyOpera opera);
  bool Apply(utils::CodeVerifyOpera opera);
  void Check(const std::string& code);
  bool IsReceiverSupport();
  void Abandon();

 private:
  std::weak_ptr<CodeVerifyClientObj> object_;
};

}  // namespace kvs
