// One synchronous step of a connect attempt. Steps are chained through
// `next`; after its own step a connector asks the step hook whether the
// chain goes on and then runs the next connector in the same call.
#pragma once

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "connection/connector/connector_define.h"

namespace connection {

class IConnector {
 public:
  using StepHook = std::function<bool(int result, StepType step)>;

  explicit IConnector(StepType type) : step_type(type) {}
  virtual ~IConnector() = default;
  IConnector(const IConnector&) = delete;
  IConnector& operator=(const IConnector&) = delete;

  // 0 the chain ran to its end and the last hook agreed; 1 stopped; 2 data
  // missing. A connector that hands over returns its successor's result.
  virtual int SyncConnect();
  // From any thread: stops the step as soon as it can.
  virtual void Cancel();
  virtual std::vector<std::string> GetSupportDynamicKeys();
  // Sets the hook of this connector and of every one below it.
  virtual void SetStepHook(StepHook hook);
  // False without a hook; else the hook's answer for (result, step_type).
  virtual bool RunHook(int result);

  std::atomic<bool> cancelled{false};
  StepType step_type;
  StepHook step_hook;
  std::shared_ptr<IConnector> next;
  std::map<std::string, std::string> config;
};

}  // namespace connection
