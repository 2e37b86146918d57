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
  // Arms exactly one read.
  virtual void Receive(ReceiveHandler handler) = 0;
};

}  // namespace v1
}  // namespace vexa
