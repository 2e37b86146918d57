// Bytes as a receiver's set-up text, on a session without a data channel;
// then the session's operations must still answer sanely.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "code_verify/client/code_verify_client.h"
#include "vexa/context/context.h"
#include "vexa/executor/executor.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto executor = std::make_shared<vexa::v1::Executor>("fuzz_code_verify");
  static auto client = std::make_shared<vexa::verify::CodeVerifyClient>(executor);
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string id = "fuzz";
  client->InitSession(id, vexa::v1::Context());
  try {
    client->SetupSession(id, text);
  } catch (const nlohmann::json::exception&) {
    // The session layer catches these and leaves the service unlaunched.
  }
  client->GetCodeVerifyLength(id);
  for (const char* operation : {"byod", "file_share", "device_control"}) {
    client->GetVerifyType(id, operation);
    client->Apply(id, operation);
  }
  client->CheckCodeVerify(id, "482913");
  client->Abandon(id);
  client->Disconnect(id);
  return 0;
}
