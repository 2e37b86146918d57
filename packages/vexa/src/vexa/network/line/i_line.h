// One transport path between the two ends of a session. A line moves byte
// blocks, reports what it reads and scores how well it suits a requirement.
// Used only on the Io thread of its executor.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "vexa/network/line/requirement.h"

namespace vexa {
namespace v1 {

class ILine {
 public:
  using Endpoint = std::pair<std::string, uint16_t>;
  using SendCallback = std::function<void(const std::error_code&)>;
  // Error, receive-stream index, bytes; the result is the receiver's verdict.
  using ReceiveHandler = std::function<bool(const std::error_code&, uint8_t, const std::vector<uint8_t>&)>;

  virtual ~ILine() = default;

  virtual Endpoint GetLocalEndpoint() const = 0;
  virtual Endpoint GetRemoteEndpoint() const = 0;
  // 0: unusable for the requirement; higher is better.
  virtual uint8_t Score(const Requirement& requirement) const = 0;
  // A new unconnected stand-by line of the same kind.
  virtual std::unique_ptr<ILine> Shadow() = 0;
  virtual void Send(bool urgent, std::shared_ptr<std::vector<uint8_t>> bytes, SendCallback done) = 0;
  // Whether SendGathered writes several blocks at less cost than one Send each.
  virtual bool GathersWrites() const { return false; }
  // The blocks in order, as the bytes of one Send; done once for all of them.
  virtual void SendGathered(bool urgent, std::vector<std::shared_ptr<std::vector<uint8_t>>> blocks,
                            SendCallback done) {
    auto joined = std::make_shared<std::vector<uint8_t>>();
    for (const auto& block : blocks) {
      if (block) joined->insert(joined->end(), block->begin(), block->end());
    }
    Send(urgent, std::move(joined), std::move(done));
  }
  // Arms exactly one read.
  virtual void Receive(ReceiveHandler handler) = 0;
};

}  // namespace v1
}  // namespace vexa
