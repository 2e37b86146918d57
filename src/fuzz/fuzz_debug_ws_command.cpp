// Any bytes through the debug page's command parsing and dispatch, with
// actions that only record: only the listed variables may be touched, and
// every reply that echoes the text carries it whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "websocket_server/debug_command.h"

namespace {

class Recorder : public debug_ws::CommandActions {
 public:
  void Reply(const std::string& text) override { replies.push_back(text); }
  void SetEnv(const std::string& name, const std::string&) override { Check(name); }
  void UnsetEnv(const std::string& name) override { Check(name); }
  std::string GetEnv(const std::string& name) override {
    Check(name);
    return "1";
  }
  std::string SetMinFrameRate(int) override { return "setMinFrameRate succuss"; }
  void UninstallCameraDriver() override {}
  void Abort() override {}

  std::vector<std::string> replies;

 private:
  static void Check(const std::string& name) {
    for (const auto& allowed : debug_ws::AllowedEnvNames())
      if (allowed == name) return;
    std::abort();
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  Recorder recorder;
  debug_ws::HandleCommand(text, recorder);
  if (recorder.replies.size() > 2) std::abort();
  for (const auto& reply : recorder.replies) {
    if (reply.rfind("Unknown message: ", 0) == 0 && reply != "Unknown message: " + text) std::abort();
  }
  return 0;
}
