// The commands the debug page sends over its websocket: parsed and
// dispatched to actions, so the server and tests supply their own.
#pragma once

#include <string>
#include <vector>

namespace debug_ws {

// The environment variables the page's check boxes switch; no others are set.
const std::vector<std::string>& AllowedEnvNames();

class CommandActions {
 public:
  virtual ~CommandActions() = default;
  virtual void Reply(const std::string& text) = 0;
  virtual void SetEnv(const std::string& name, const std::string& value) = 0;
  virtual void UnsetEnv(const std::string& name) = 0;
  virtual std::string GetEnv(const std::string& name) = 0;
  // Returns the reply.
  virtual std::string SetMinFrameRate(int fps) = 0;
  virtual void UninstallCameraDriver() = 0;
  // Runs after the reply "will call std::terminate();".
  virtual void Abort() = 0;
};

// One text message from a page. Never throws.
void HandleCommand(const std::string& text, CommandActions& actions);

}  // namespace debug_ws
