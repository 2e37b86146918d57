// The SDK's end flags: the process-wide one and one per controller.
#pragma once

#include <atomic>
#include <memory>

namespace kvs {

// The process-wide end flag: while set, every SDK callback returns at once.
// A controller clears it when it creates its transport facade.
extern std::atomic<bool> gEndVexa;

// The end flag of one controller, shared by its function objects and their
// listener adapters. The controller sets it when it shuts down, so the end of
// one SDK object silences its own callbacks and not those of another one
// living in the same process. A default one belongs to no controller and is
// never set.
class EndFlag {
 public:
  EndFlag() : ended_(std::make_shared<std::atomic<bool>>(false)) {}
  void Set() const { ended_->store(true); }
  // True once the owner's end began, or while gEndVexa is set.
  bool IsSet() const { return gEndVexa.load() || ended_->load(); }

 private:
  std::shared_ptr<std::atomic<bool>> ended_;
};

// The end flag of a live function object, taken by the listener adapters it
// makes; an object already gone gives a flag of no controller.
template <typename Object>
EndFlag EndFlagOf(const std::weak_ptr<Object>& object) {
  auto locked = object.lock();
  return locked ? locked->GetEndFlag() : EndFlag();
}

}  // namespace kvs
