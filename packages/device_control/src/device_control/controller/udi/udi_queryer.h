// Generic request controller over a trace pipe; results and events go to the
// External unit. State lives on the Core unit of the executor that built it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "device_control/common/trace_pipe.h"
#include "device_control/controller/udi/udi_controller.h"

namespace vexa {
namespace v1 {
class Executor;
class ControlPipe;
}  // namespace v1

namespace ctrl {

class UdiQueryerImpl : public IUdiController {
 public:
  // On an executor thread. Sends nothing.
  explicit UdiQueryerImpl(std::shared_ptr<v1::ControlPipe> pipe);
  ~UdiQueryerImpl() override;

  void Get(const UdiRequest& request, ResponseCallback callback) override;
  void Set(const UdiRequest& request, ResponseCallback callback) override;
  void StartListen(const std::string& target, NotifyCallback callback) override;
  void StopListen(const std::string& target) override;

  // (target, eventData) of an event; JSON errors for anything else.
  static std::pair<std::string, std::string> ReadNotify(const nlohmann::json& content);

 private:
  void Request(UdiMessageId id, const char* tag, const UdiRequest& request, ResponseCallback callback);
  void OnNotify(const nlohmann::json& content);

  v1::Executor* executor_;
  std::shared_ptr<TracePipe> trace_pipe_;
  std::map<std::string, NotifyCallback> listeners_;
};

}  // namespace ctrl
}  // namespace vexa
