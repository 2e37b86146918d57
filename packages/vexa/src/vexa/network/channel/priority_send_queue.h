// Outgoing blocks of a channel, already packed: a higher priority goes first,
// equal priorities in push order; the top item is the block being written.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vexa {

class PrioritySendQueue {
 public:
  struct Item {
    bool urgent = false;
    std::shared_ptr<std::vector<uint8_t>> bytes;
    std::function<void(bool)> done;
    // Blocks gathered behind this one for the same write, in order, with
    // their completions.
    std::vector<std::shared_ptr<std::vector<uint8_t>>> more_bytes;
    std::vector<std::function<void(bool)>> more_done;
  };
  struct ItemEx : Item {
    uint64_t key = 0;
  };

  PrioritySendQueue();
  virtual ~PrioritySendQueue();
  // Bytes in front of everything: prepended to the top item, or a new top.
  virtual void PushTop(bool urgent, std::vector<uint8_t>&& bytes);
  virtual void Push(uint8_t priority, bool urgent, std::shared_ptr<std::vector<uint8_t>> bytes,
                    std::function<void(bool)> done);
  // One item of two blocks written back to back: a header and the body it frames.
  virtual void Push(uint8_t priority, bool urgent, std::shared_ptr<std::vector<uint8_t>> head,
                    std::shared_ptr<std::vector<uint8_t>> body, std::function<void(bool)> done);
  virtual bool IsEmpty() const;
  // Makes sure a top item exists; false when there is nothing to send.
  virtual bool PrepareTop();
  // Moves the items next in line behind the top into it while they share its
  // urgency and the top stays within max_blocks blocks and max_bytes bytes.
  // An item of several blocks moves whole or not at all.
  virtual void GatherTop(size_t max_blocks, size_t max_bytes);
  virtual void Pop();
  virtual const Item& GetTop() const;

 private:
  uint32_t counter_ = 0;
  std::vector<ItemEx> heap_;
  std::unique_ptr<Item> top_;
};

}  // namespace vexa
