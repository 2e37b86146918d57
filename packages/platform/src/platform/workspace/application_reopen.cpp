#include "platform/workspace/application_reopen.h"

#include <mutex>

#include "platform/backend.h"

namespace platform {

namespace {

class SimulatedApplicationReopen : public ApplicationReopen {
 public:
  std::string Name() const override { return "simulated"; }

  bool HasHandler() const override {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<bool>(handler_);
  }

  Handler ReplaceHandler(Handler handler) override {
    std::lock_guard<std::mutex> lock(mutex_);
    Handler previous = std::move(handler_);
    handler_ = std::move(handler);
    return previous;
  }

  bool AddHandler(Handler handler) override {
    std::lock_guard<std::mutex> lock(mutex_);
    if (handler_ || !handler) return false;
    handler_ = std::move(handler);
    return true;
  }

  bool Reopen(bool /*has_visible_windows*/) override {
    Handler handler;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      handler = handler_;
    }
    return handler ? handler() : true;
  }

 private:
  mutable std::mutex mutex_;
  Handler handler_;
};

}  // namespace

std::shared_ptr<ApplicationReopen> ApplicationReopen::Default() {
  static const std::shared_ptr<ApplicationReopen> chosen = ChooseBackend<ApplicationReopen>(
      "APPLICATION_REOPEN", {{"simulated", [] { return 1; },
                              [] { return std::make_shared<SimulatedApplicationReopen>(); }}});
  return chosen;
}

}  // namespace platform
