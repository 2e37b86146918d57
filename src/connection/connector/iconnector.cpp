#include "connection/connector/iconnector.h"

#include <utility>

namespace connection {

int IConnector::SyncConnect() { return next ? next->SyncConnect() : 1; }

void IConnector::Cancel() {
  if (next) next->Cancel();
}

std::vector<std::string> IConnector::GetSupportDynamicKeys() { return {}; }

void IConnector::SetStepHook(StepHook hook) {
  step_hook = hook;
  if (next) next->SetStepHook(std::move(hook));
}

bool IConnector::RunHook(int result) {
  if (!step_hook) return false;
  return step_hook(result, step_type);
}

}  // namespace connection
