// Arbitrary bytes as a receiver's screen event: the adapter ends every input
// in a listener call or a log line, never throws, and the lists it hands on
// keep their invariants.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "orrin/object/screen_share_obj.h"

namespace {

class CheckingListener : public kvs::IScreenShareListener {
 public:
  void OnStarted() override {}
  void OnStopped() override {}
  void OnError(int) override {}
  void OnInitSuccess(std::shared_ptr<kvs::ScreenShareManager>) override {}
  void OnNotifyReceiverScreenInfo(const std::vector<std::string>&, const std::string& default_screen,
                                  const std::string& current_screen) override {
    default_ = default_screen;
    current_ = current_screen;
  }
  void OnNotifyReceiverExtraScreenInfo(const std::vector<kvs::ScreenInfo>& screens) override {
    if (screens.empty()) std::abort();
    for (const auto& s : screens) {
      if (s.is_default != (s.name == default_)) std::abort();
      if (s.is_current != (s.name == current_)) std::abort();
    }
  }

 private:
  std::string default_, current_;
};

struct Fixture {
  Fixture() {
    object = std::make_shared<kvs::ScreenShareObj>();
    // No transport: no client is built, only the adapters are exercised.
    object->Init(std::make_shared<CheckingListener>(), {}, uint64_t{0x10} << 32 | 2);
  }
  std::shared_ptr<kvs::ScreenShareObj> object;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fixture fixture;
  kvs::ScreenShareObj::NotifyListener adapter(fixture.object);
  adapter.OnRecvEvent("session", std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
