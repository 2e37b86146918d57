// Bytes as a receiver's set-up text, on a session without a data channel;
// then the session's operations must still answer sanely. The same bytes,
// whole and line by line, as control texts through the five message
// handlers of a session set up with a cipher, so message 2's Base64 and
// decryption run too.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>
#include <openssl/crypto.h>

#include "code_verify/client/code_verify_client.h"
#include "vexa/context/context.h"
#include "vexa/context/context_impl.h"
#include "vexa/executor/executor.h"

namespace {

constexpr char kSetup[] = R"({"version":1,"codeVerifyLength":6,"riskyOperationInfos":{"byod":1,"file_share":2}})";

vexa::v1::Context CipherContext() {
  auto impl = std::make_shared<vexa::ContextImpl>();
  impl->cipher.method = "aes-128-ctr";
  impl->cipher.key.assign(16, 0x21);
  impl->cipher.iv.assign(16, 0x42);
  return vexa::v1::Context(impl);
}

void Messages(vexa::verify::CodeVerifyClient& client, const std::string& text) {
  const std::string id = "fuzz-messages";
  client.InitSession(id, CipherContext());
  // Fails for want of a data channel but keeps the length and the table;
  // the current number stays 0.
  client.SetupSession(id, kSetup);
  vexa::verify::testing::Dispatch(client, id, text);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    if (end > start && end - start < text.size()) {
      vexa::verify::testing::Dispatch(client, id, text.substr(start, end - start));
    }
    start = end + 1;
  }
  client.GetCodeVerifyLength(id);
  for (const char* operation : {"byod", "file_share", "device_control", "a"}) client.GetVerifyType(id, operation);
  client.CheckCodeVerify(id, "482913");
  client.Disconnect(id);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // OpenSSL frees a thread's state when the thread ends, unless its exit
  // clean-up ran first: start it before the executor, so that clean-up runs
  // after the executor's threads have ended.
  static const int crypto_ready = OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CONFIG, nullptr);
  (void)crypto_ready;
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
  Messages(*client, text);
  return 0;
}
