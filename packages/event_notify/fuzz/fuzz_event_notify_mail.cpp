// Mail texts through the receiving service's mail handling, on a session
// that negotiated "channel" and on a legacy one, with listeners subscribed
// under a few channels.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "event_notify/receiver/event_notify_receiver_impl.h"
#include "kvlog/log.h"
#include "vexa/context/context.h"
#include "vexa/context/context_impl.h"
#include "vexa/executor/executor.h"

namespace {

using Impl = vexa::notify::EventNotifyReceiver::EventNotifyReceiverImpl;

class Quiet : public vexa::notify::EventNotifyReceiver::IListener {};

vexa::v1::Context MakeContext(bool channel) {
  auto impl = std::make_shared<vexa::ContextImpl>();
  if (channel) impl->features = {"channel"};
  return vexa::v1::Context(impl);
}

struct Harness {
  Harness() : executor(std::make_shared<vexa::v1::Executor>("Fuzz")) {
    executor->Exec("fuzz setup", [this] {
      impl = std::make_unique<Impl>(executor);
      impl->InitSession("channel", MakeContext(true));
      impl->InitSession("legacy", MakeContext(false));
      for (const char* name : {"X", "", "ChooseScreen"}) impl->Subscribe(name, std::make_shared<Quiet>());
    });
  }
  std::shared_ptr<vexa::v1::Executor> executor;
  std::unique_ptr<Impl> impl;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Harness* harness = [] {
    kvlog::v3::SetLevel(kvlog::v3::kOff);
    return new Harness();
  }();
  const std::string mail(reinterpret_cast<const char*>(data), size);
  harness->executor->Exec("fuzz mail", [&] {
    harness->impl->HandleMail("channel", mail);
    harness->impl->HandleMail("legacy", mail);
    harness->impl->HandleMail("unknown", mail);
  });
  return 0;
}
